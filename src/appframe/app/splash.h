// The splash picture that a program shows while it starts: one window per
// process (ui/splash.h), made with the first picture and destroyed when the
// start-up is over.
//
// A splash id names a bitmap resource: the program's own bitmap of that id
// when the program's table has one, else the bitmap of the current resource
// module (the user-interface library once the system is loaded). A second
// picture while one is shown is wiped in over it.
#pragma once

#include "platform/gdi.h"

// Shows splash bitmap `id`; 0 destroys the splash, and so does a bitmap that
// cannot be loaded. Non-zero when a splash is shown afterwards.
int SplashSetBitmap(int id);
void SplashDestroy();
// Non-zero while a splash is shown.
int SplashIsShown();
// A new bitmap of splash `id` (the caller frees it with platform::DeleteObject),
// or null when neither the program nor the resource module has one.
HBITMAP SplashLoadBitmap(int id);
// The id of a splash pair for a display of `displayColours` colours
// (AfxGetScreenColours, -1 for more than 256): `idManyColours` on a display
// of 255 colours or more when it is not 0, else `id`.
int SplashChooseBitmap(int displayColours, int id, int idManyColours);
