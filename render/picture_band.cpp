/*
 * Holds the one PictureBand that the page renderer and scene pass share.
 */
#include "picture_band.h"

PictureBand& pictureBand()
{
    static PictureBand band;
    return band;
}
