// Must not compile: the network output to lasers knows nothing of ILDA files.
#include "ilda/frame_store.h"
