// Must not compile: the ILDA format knows nothing of the tool around it.
#include "tool/tool_state.h"
