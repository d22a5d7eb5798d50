#include "screens/frequency_screen.h"

// Not built yet: the routines of this file come with their own change.
void frequency_screen() {}
