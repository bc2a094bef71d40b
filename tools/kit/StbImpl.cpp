// The single home of the stb implementations the tools use (the headers come
// from the system's stb package and hold declarations only elsewhere).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
