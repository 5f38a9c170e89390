// Must not compile: no layer below the window links Qt.
#include <QString>
