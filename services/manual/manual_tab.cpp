#include "services/manual/manual_tab.hpp"

#include <cmath>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/text_anchor.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/panels/title_bar.hpp"
#include "services/manual/intro_tab_controller.hpp"
#include "services/manual/manual_audio_controller.hpp"
#include "services/manual/manual_font_size_controller.hpp"
#include "services/manual/manual_reader.hpp"
#include "services/manual/manual_scroll_controller.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;

namespace {

using panelkit::AddImage;
using panelkit::kTextColour;
using panelkit::Rect;
using panelkit::Stretch;

Text* label(const std::string& name, Transform* parent, float x, float y, float w, float h, const std::string& s,
            float size = 24, TextAnchor align = TextAnchor::MiddleLeft) {
    return panelkit::Label(name, parent, x, y, w, h, s, size, align);
}

Button* button(const std::string& name, Transform* parent, float x, float y, float w, float h, const std::string& s,
               float size = 22) {
    return panelkit::MakeButton(name, parent, x, y, w, h, s, size);
}

Slider* slider(const std::string& name, Transform* parent, float x, float y, float w, float h, float lo, float hi) {
    Slider* s = panelkit::MakeSlider(name, parent, x, y, w, h);
    s->setMinValue(lo);
    s->setMaxValue(hi);
    return s;
}

// The narration button's two icons, drawn once: a triangle (play) and two bars (pause).
std::shared_ptr<Sprite> icon(bool pause) {
    constexpr int n = 64;
    auto tex = std::make_shared<Texture2D>(n, n);
    tex->setName(pause ? "PauseIcon" : "PlayIcon");
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            bool on;
            if (pause) on = v > 0.2f && v < 0.8f && ((u > 0.24f && u < 0.42f) || (u > 0.58f && u < 0.76f));
            else on = u > 0.28f && u < 0.78f && std::abs(v - 0.5f) < 0.31f * (0.78f - u) / 0.5f;
            tex->SetPixel(x, y, on ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0});
        }
    tex->Apply();
    return Sprite::Create(tex, n);
}

const std::shared_ptr<Sprite>& playIcon() {
    static const std::shared_ptr<Sprite> s = icon(false);
    return s;
}

const std::shared_ptr<Sprite>& pauseIcon() {
    static const std::shared_ptr<Sprite> s = icon(true);
    return s;
}

Button* tipButton(const std::string& name, Transform* parent, float x, float y, float w, float h,
                  const std::string& caption, float size, const char* tip) {
    Button* b = panelkit::MakeButton(name, parent, x, y, w, h, caption, size);
    b->gameObject()->AddComponent<TooltipTrigger>()->message = tip;
    return b;
}

// A button as `button` makes it, with its pivot at its centre, so that a child placed at
// local position zero sits in its middle.
Button* centredButton(const std::string& name, Transform* parent, float x, float y, float w, float h,
                      const std::string& caption, float size) {
    Button* b = panelkit::MakeButton(name, parent, x, y, w, h, caption, size);
    RectTransform* r = RectTransform::Of(b->gameObject());
    r->setPivot({0.5f, 0.5f});
    r->setAnchoredPosition({x + w / 2, -(y + h / 2)});
    return b;
}

// The scene's manual in the intro page's right column: the three section buttons and the font
// size in a row, below them the section in a scroll view with its hold-to-scroll buttons; and
// under the introduction in the left column, the narration's play button and progress bar.
void fillIntroPage(GameObject* intro) {
    namespace Manual = ZelM::Manual;
    namespace page = intropage;
    Transform* p = intro->transform();
    constexpr float pageH = page::kHeight, right = page::kRightX, rowY = page::kRowY, rowH = page::kRowH;
    constexpr float top = rowY + rowH + 10;

    auto* tab = intro->AddComponent<Manual::IntroTabController>();
    tab->manualReader = intro->AddComponent<Manual::ManualReader>();
    tab->enjoyButton = centredButton("ENJOY", p, right, rowY, 130, rowH, "ENJOY", 20);
    tab->understandButton = centredButton("UNDERSTAND", p, right + 140, rowY, 170, rowH, "UNDERSTAND", 20);
    tab->deepenButton = centredButton("DEEPEN", p, right + 320, rowY, 130, rowH, "DEEPEN", 20);
    // The highlight is made on the first button, so that its rectangle is a button's from the start.
    GameObject* overlay = Stretch("SectionHighlight", tab->enjoyButton->transform());
    Image* ov = AddImage(overlay, {0.3f, 0.7f, 1, 0.25f});
    ov->raycastTarget = false;
    AddImage(Rect("Line", overlay->transform(), {0, 0}, {1, 0}, {0, 0}, {0, 5}), {0.3f, 0.7f, 1, 1})->raycastTarget = false;
    overlay->SetActive(false);
    tab->highlightOverlay = ov;

    // Narration: play/pause with its icon, and how far it has read.
    auto* audio = intro->AddComponent<Manual::ManualAudioController>();
    const float listenY = pageH - 10 - rowH;
    label("ListenLabel", p, 30, listenY, 110, rowH, "Listen", 22);
    // No tooltip: "Listen" says what it does, and a balloon this near the menu's left edge
    // would reach past the screen's.
    Button* play = button("PlayPause", p, 150, listenY, 60, rowH, "", 20);
    GameObject* iconGo = Rect("Icon", play->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-16, -16}, {16, 16});
    Image* iconImage = AddImage(iconGo, kTextColour);
    iconImage->raycastTarget = false;
    iconImage->sprite = playIcon();
    // The icon takes the button's state colours, so that it greys out in a room without a clip.
    play->targetGraphic = iconImage;
    audio->playPauseButton = play;
    audio->playPauseIcon = iconImage;
    audio->playSprite = playIcon();
    audio->pauseSprite = pauseIcon();
    Slider* progress = slider("NarrationProgress", p, 225, listenY + 16, 155, 12, 0, 1);
    progress->setInteractable(false);
    progress->colors.disabledColor = {1, 1, 1, 1};
    audio->progressBar = progress;

    // The section's text, in a scroll view that the wheel, a drag or the side buttons move.
    GameObject* view = Rect("Manual", p, {0, 0}, {1, 1}, {right, 10}, {-90, -top});
    AddImage(view, {0, 0, 0, 0.3f});
    view->AddComponent<RectMask2D>();
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->scrollSensitivity = 40;
    GameObject* content = Rect("Content", view->transform(), {0, 1}, {1, 1});
    RectTransform::Of(content)->setPivot({0.5f, 1});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    column->padding = {16, 16, 12, 16};
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = RectTransform::Of(content);
    GameObject* field = CreateUIObject("ManualText", content->transform());
    RichText* rich = field->AddComponent<RichText>();
    rich->fontSize = 22;
    rich->color = kTextColour;
    rich->alignment = TextAnchor::UpperLeft;
    rich->raycastTarget = false;
    tab->contentField = rich;

    auto* fontSize = view->AddComponent<Manual::ManualFontSizeController>();
    fontSize->targetText = rich;
    fontSize->decreaseButton = tipButton("TextSmaller", p, page::kWidth - 138, rowY, 50, rowH, "A-", 18, "Smaller text");
    fontSize->increaseButton = tipButton("TextLarger", p, page::kWidth - 80, rowY, 50, rowH, "A+", 22, "Larger text");

    auto* scroller = intro->AddComponent<Manual::ManualScrollController>();
    scroller->targetScrollRect = scroll;
    const float side = (pageH - top - 10 - 10) / 2;
    scroller->scrollUpButton = tipButton("ScrollUp", p, page::kWidth - 80, top, 50, side, "\u25B2", 22, "Hold to scroll up");
    scroller->scrollDownButton =
        tipButton("ScrollDown", p, page::kWidth - 80, top + side + 10, 50, side, "\u25BC", 22, "Hold to scroll down");

    tab->fontSizeController = fontSize;
    tab->audioController = audio;
}

}  // namespace

void InstallManualTab() { SetIntroPageFiller(fillIntroPage); }

}  // namespace museum
