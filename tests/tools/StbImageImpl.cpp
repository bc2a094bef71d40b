// The PNG decoder the resource tests use to read the generated sprites back.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
