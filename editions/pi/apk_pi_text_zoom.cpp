/*
 * Enlarges a text by moving it under the root canvas and puts it back later. Maximize saves
 * parent, sibling index, layout and font settings before changing them, and Restore writes them
 * back. _maximized guards both, so the saved values are never overwritten with enlarged ones. The
 * text is either a RichText or a plain Text, and each step branches on which one Awake found.
 */
#include "editions/pi/apk_pi_text_zoom.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"

namespace museum {

using namespace engine;

void Apk_PiTextZoom::Awake() {
    _rt = ui::RectTransform::Of(this);
    _tmp = GetComponent<ui::RichText>();
    // The plain Text is looked up only when there is no RichText, so at most one of the two is
    // set.
    if (!_tmp) _ui = GetComponent<ui::Text>();
    if (auto* c = GetComponentInParent<ui::Canvas>()) _rootCanvas = c->rootCanvas();
    // Without this the text would not receive the taps that toggle it.
    if (_tmp) _tmp->raycastTarget = true;
    if (_ui) _ui->raycastTarget = true;
}

void Apk_PiTextZoom::Toggle() {
    if (_maximized) Restore();
    else Maximize();
}

void Apk_PiTextZoom::Maximize() {
    ui::RectTransform* rt = _rt.get();
    if (_maximized || !rt) return;
    Transform* t = transform();
    _origParent = t->parent();
    _origSibling = t->GetSiblingIndex();
    _oAnchorMin = rt->anchorMin();
    _oAnchorMax = rt->anchorMax();
    _oPivot = rt->pivot();
    _oAnchoredPos = rt->anchoredPosition();
    _oSizeDelta = rt->sizeDelta();
    if (ui::Canvas* root = _rootCanvas.get()) t->SetParent(root->transform(), false);
    t->SetAsLastSibling();
    // With the anchors at the parent's corners, the offsets are the distances from its edges: on
    // an 800 by 600 canvas a margin of 24 leaves 752 by 552.
    rt->setAnchors({0, 0}, {1, 1});
    rt->setPivot({0.5f, 0.5f});
    rt->setOffsetMin({margin, margin});
    rt->setOffsetMax({-margin, -margin});
    if (ui::RichText* tmp = _tmp.get()) {
        _tmpAutoWas = tmp->enableAutoSizing;
        _tmpMinWas = tmp->fontSizeMin;
        _tmpMaxWas = tmp->fontSizeMax;
    } else if (ui::Text* text = _ui.get()) {
        _uiBestFitWas = text->resizeTextForBestFit;
        _uiMinWas = text->resizeTextMinSize;
        _uiMaxWas = text->resizeTextMaxSize;
        _uiHWas = text->horizontalOverflow;
        _uiVWas = text->verticalOverflow;
    }
    _maximized = true;
    ApplyMaximizedFont();
}

void Apk_PiTextZoom::ApplyMaximizedFont() {
    if (ui::RichText* tmp = _tmp.get()) {
        tmp->enableWordWrapping = true;
        tmp->enableAutoSizing = true;
        tmp->fontSizeMin = maximizedFontMin;
        tmp->fontSizeMax = maximizedFontMax;
    } else if (ui::Text* text = _ui.get()) {
        text->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
        text->verticalOverflow = ui::VerticalWrapMode::Truncate;
        text->resizeTextForBestFit = true;
        // Plain Text takes whole sizes, so the limits are rounded and kept to at least 1 and 2.
        text->resizeTextMinSize = std::max(1, static_cast<int>(std::nearbyint(maximizedFontMin)));
        text->resizeTextMaxSize = std::max(2, static_cast<int>(std::nearbyint(maximizedFontMax)));
    }
}

void Apk_PiTextZoom::Restore() {
    ui::RectTransform* rt = _rt.get();
    if (!_maximized || !rt) return;
    if (ui::RichText* tmp = _tmp.get()) {
        // Word wrapping stays on: the texts it serves wrap.
        tmp->enableAutoSizing = _tmpAutoWas;
        tmp->fontSizeMin = _tmpMinWas;
        tmp->fontSizeMax = _tmpMaxWas;
    } else if (ui::Text* text = _ui.get()) {
        text->resizeTextForBestFit = _uiBestFitWas;
        text->resizeTextMinSize = _uiMinWas;
        text->resizeTextMaxSize = _uiMaxWas;
        text->horizontalOverflow = _uiHWas;
        text->verticalOverflow = _uiVWas;
    }
    Transform* t = transform();
    // The parent comes first, because anchors, position and sibling index all relate to it. If the
    // old parent is gone, the text stays under its present one.
    if (Transform* parent = _origParent.get()) t->SetParent(parent, false);
    rt->setAnchors(_oAnchorMin, _oAnchorMax);
    rt->setPivot(_oPivot);
    rt->setAnchoredPosition(_oAnchoredPos);
    rt->setSizeDelta(_oSizeDelta);
    t->SetSiblingIndex(_origSibling);
    _maximized = false;
}

void Apk_PiTextZoom::IncreaseFont() { SetMaxFont(maximizedFontMax + fontStep); }
void Apk_PiTextZoom::DecreaseFont() { SetMaxFont(maximizedFontMax - fontStep); }

// Keeps the maximum at least 1 above the minimum. From 120 in steps of 8 it falls to 16, then
// stops at 11 instead of 8; the next increase gives 19. While enlarged, the new size shows at
// once.
void Apk_PiTextZoom::SetMaxFont(float v) {
    maximizedFontMax = std::max(maximizedFontMin + 1, v);
    if (_maximized) ApplyMaximizedFont();
}

}  // namespace museum
