#pragma once

#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Text broken into lines for one font: at every '\n', and at word boundaries (or inside a word
// too long for a line) when a line width is given. Sizes are in pixels of the font.
class TextLayout {
  public:
    struct Line {
        std::string text;
        int width = 0;
    };

    // maxWidth <= 0: no wrapping. An empty text has no lines.
    TextLayout(TTF_Font* font, const std::string& text, int maxWidth);

    const std::vector<Line>& lines() const { return lines_; }
    int width() const { return width_; }
    int height() const { return static_cast<int>(lines_.size()) * lineSkip_; }

    // White text on transparent pixels (RGBA32), the lines aligned inside a box of the given size;
    // a box size of 0 takes the text's own size. Lines outside the box are cut off. Null when there
    // is nothing to draw or the surface cannot be made.
    SDL_Surface* render(int boxWidth, int boxHeight, TextHAlignment h, TextVAlignment v) const;

  private:
    int measure(const std::string& text) const;
    void addParagraph(const std::string& paragraph, int maxWidth);
    // Moves the longest leading part of `rest` that fits into a line of its own (at least one
    // character, so progress is always made).
    void breakLongWord(std::string& rest, int maxWidth);
    void addLine(std::string text);

    TTF_Font* font_;
    int lineSkip_ = 0;
    int width_ = 0;
    std::vector<Line> lines_;
};

}  // namespace engine
