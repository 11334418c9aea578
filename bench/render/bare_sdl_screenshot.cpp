// The baseline of a headless run: a bare SDL program that starts SDL_ttf and SDL_image, draws one
// 1920x1080 frame (a fill and a line of text) and writes it as PNG through SDL_image.
// Usage: bare_sdl_screenshot FONT.ttf OUT.png
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || IMG_Init(IMG_INIT_PNG) == 0) return 1;
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
  if (!frame) return 1;
  SDL_FillRect(frame, nullptr, SDL_MapRGBA(frame->format, 24, 36, 60, 255));
  TTF_Font* font = TTF_OpenFont(argv[1], 40);
  if (!font) return 1;
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Advise the president", SDL_Color{240, 240, 240, 255});
  SDL_Rect where{120, 120, 0, 0};
  if (text) SDL_BlitSurface(text, nullptr, frame, &where);
  const int rc = IMG_SavePNG(frame, argv[2]);
  SDL_FreeSurface(text);
  TTF_CloseFont(font);
  SDL_FreeSurface(frame);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return rc == 0 ? 0 : 1;
}
