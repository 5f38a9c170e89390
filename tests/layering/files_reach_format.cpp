// Must not compile: the files know nothing of the format written into them.
#include "ilda/layout.h"
