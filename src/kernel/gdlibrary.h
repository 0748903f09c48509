// libgd, loaded on the first call of one of its functions (gdlibrary.cpp).
#pragma once

// Starts loading libgd on a thread of its own, for a run that will draw
// charts: loading it and the libraries it needs takes a few hundredths of a
// second, which then overlap the run's other work. The first drawing call
// waits for the load to end; so does a fork. Once per process; a load that
// fails is reported by the first drawing call, as without it.
void GdPreload();
