// The baseline of a headless run: a bare program that starts SDL, SDL_ttf and SDL_image, rasterises
// the title picture (an SVG) at 1920x1080, draws a line of text over it and writes the frame as PNG
// through libpng at compression level 1, as the game writes its screenshots.
// Usage: bare_sdl_screenshot FONT.ttf TITLE.svg OUT.png
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>

#include <cstdio>
#include <vector>

namespace {

bool WritePng(SDL_Surface* frame, const char* path) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, frame->w, frame->h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_bytep> rows(static_cast<size_t>(frame->h));
  for (int y = 0; y < frame->h; ++y) rows[static_cast<size_t>(y)] = static_cast<png_bytep>(frame->pixels) + y * frame->pitch;
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || IMG_Init(IMG_INIT_PNG) == 0) return 1;
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
  if (!frame) return 1;
  SDL_FillRect(frame, nullptr, SDL_MapRGBA(frame->format, 24, 36, 60, 255));
  SDL_RWops* svg = SDL_RWFromFile(argv[2], "rb");
  SDL_Surface* title = svg ? IMG_LoadSizedSVG_RW(svg, 1920, 1080) : nullptr;
  if (svg) SDL_RWclose(svg);
  if (!title) return 1;
  SDL_BlitSurface(title, nullptr, frame, nullptr);
  TTF_Font* font = TTF_OpenFont(argv[1], 40);
  if (!font) return 1;
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Advise the president", SDL_Color{240, 240, 240, 255});
  SDL_Rect where{120, 120, 0, 0};
  if (text) SDL_BlitSurface(text, nullptr, frame, &where);
  const bool written = WritePng(frame, argv[3]);
  SDL_FreeSurface(text);
  SDL_FreeSurface(title);
  TTF_CloseFont(font);
  SDL_FreeSurface(frame);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return written ? 0 : 1;
}
