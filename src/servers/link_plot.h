// The link plot of the LAN modes: lines between linked servers, and lplot.lst.
#pragma once

void plot_links();
