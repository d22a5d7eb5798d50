#include "servers/link_plot.h"

// Not built yet: the routines of this file come with their own change.
void plot_links() {}
