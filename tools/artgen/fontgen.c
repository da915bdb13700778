/* Dumps signed-distance glyph bitmaps of a TrueType font as text, for
 * make_art.py, which does the packing, outlining and file writing.
 *
 * usage: fontgen FONT.ttf PIXEL_HEIGHT PADDING DIST_SCALE FIRST LAST
 *
 * Output:
 *   font ASCENT DESCENT LINEGAP            (pixels, descent negative)
 *   glyph CODE W H XOFF YOFF ADVANCE       (ADVANCE in pixels, float)
 *   HEX...                                 (W*H bytes, 128 = on the edge,
 *                                           larger inside, DIST_SCALE per px)
 *   kern FIRST SECOND AMOUNT               (pixels, float; non-zero pairs only)
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <stdio.h>
#include <stdlib.h>

static unsigned char *read_all(const char *path, long *size) {
  FILE *f = fopen(path, "rb");
  if (!f) return NULL;
  fseek(f, 0, SEEK_END);
  *size = ftell(f);
  fseek(f, 0, SEEK_SET);
  unsigned char *buf = malloc((size_t)*size);
  if (buf && fread(buf, 1, (size_t)*size, f) != (size_t)*size) {
    free(buf);
    buf = NULL;
  }
  fclose(f);
  return buf;
}

int main(int argc, char **argv) {
  if (argc != 7) {
    fprintf(stderr, "usage: fontgen FONT.ttf PIXEL_HEIGHT PADDING DIST_SCALE FIRST LAST\n");
    return 2;
  }
  long size = 0;
  unsigned char *ttf = read_all(argv[1], &size);
  if (!ttf) {
    fprintf(stderr, "fontgen: cannot read %s (install fonts-dejavu-core)\n", argv[1]);
    return 1;
  }
  stbtt_fontinfo font;
  if (!stbtt_InitFont(&font, ttf, stbtt_GetFontOffsetForIndex(ttf, 0))) {
    fprintf(stderr, "fontgen: %s is not a TrueType font\n", argv[1]);
    return 1;
  }
  float pixel_height = (float)atof(argv[2]);
  int padding = atoi(argv[3]);
  float dist_scale = (float)atof(argv[4]);
  int first = atoi(argv[5]);
  int last = atoi(argv[6]);
  float scale = stbtt_ScaleForPixelHeight(&font, pixel_height);

  int ascent, descent, line_gap;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &line_gap);
  printf("font %.4f %.4f %.4f\n", ascent * scale, descent * scale, line_gap * scale);

  for (int cp = first; cp <= last; ++cp) {
    int advance, lsb;
    stbtt_GetCodepointHMetrics(&font, cp, &advance, &lsb);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char *sdf = stbtt_GetCodepointSDF(&font, scale, cp, padding, 128, dist_scale,
                                               &w, &h, &xoff, &yoff);
    if (!sdf) w = h = xoff = yoff = 0;
    printf("glyph %d %d %d %d %d %.4f\n", cp, w, h, xoff, yoff, advance * scale);
    for (int i = 0; i < w * h; ++i) printf("%02x", sdf[i]);
    printf("\n");
    if (sdf) stbtt_FreeSDF(sdf, NULL);
  }
  for (int a = first; a <= last; ++a) {
    for (int b = first; b <= last; ++b) {
      int k = stbtt_GetCodepointKernAdvance(&font, a, b);
      if (k != 0) printf("kern %d %d %.4f\n", a, b, k * scale);
    }
  }
  free(ttf);
  return 0;
}
