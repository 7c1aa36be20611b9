// The Ogg Vorbis decoder for the web build (natively it comes from Debian's libstb).
#include <stb_vorbis.h>
