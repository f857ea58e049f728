#ifndef ZORLANE_RESSOURCES_WINDOWS_H
#define ZORLANE_RESSOURCES_WINDOWS_H

/* The resources built into the Windows game (dist/windows/zorlane.rc.in),
   named here for the resource compiler and the game alike; plain C macros, as
   the resource compiler reads them. */

/* The game's icon, drawn at each size (dist/icons): the lowest id, the one
   Windows shows for the .exe itself. */
#define ZORLANE_ICONE 1

#endif
