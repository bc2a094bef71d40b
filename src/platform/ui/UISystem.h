#pragma once
// The interface's engine system: in the input phase it lays out the
// canvases and delivers pointer events; in the render phase (through the
// renderer's overlay hook) it draws every root canvas in sorting order, then
// the debug text lines. Headless runs do the layout and events only.
//
// DebugText: an immediate-mode line of text (the frame-rate readout). Call
// DebugText::Line every frame it should show.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Color.h"

namespace engine {

class UISystem : public EngineSystem {
public:
    static UISystem& Instance();
    void PollInput() override;
    void Shutdown() override;
    // Draw statistics of the last interface pass.
    static int lastGraphicCount() { return Instance().graphics; }
    int graphics = 0;

private:
    UISystem();
};

class DebugText {
public:
    // Draws text this frame with its bottom-left at pos (screen pixels).
    static void Line(const std::string& text, Vec2 pos, float size = 28.0f, Color color = Colors::white);
    struct Entry {
        std::string text;
        Vec2 pos;
        float size;
        Color color;
    };
    static const std::vector<Entry>& Lines() { return lines; }
    static void Clear() { lines.clear(); }

private:
    static inline std::vector<Entry> lines;
};

} // namespace engine
