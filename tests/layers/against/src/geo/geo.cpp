#include <cmath>
#include "core/state.h"
#include "platform/files.h"
