/*
 * Turns the room's current display mode and JQZ flag into a caption and writes it to a label.
 * Update polls both values each frame, compares them with the pair it last wrote and calls LineFor
 * only on a difference.
 */
#include "rooms/planets/mode_info_line.hpp"

#include "frame/records/planet_records.hpp"

namespace museum {

using namespace engine;

std::string ModeInfoLine::LineFor(int mode, bool jqz) {
    // The construction's name first, then a credit that names no one: the museum shows the
    // constructions, not their makers.
    static const char* const lines[7] = {
        "Zazuze-4Z ideographic system — the museum's own notation of the twelve notes",
        "Zazuze-4Z Chords — the museum's own notation · Hamiltonian paths: after the graph theory of triads",
        "Chicken Wire — inspired by the classic hexagonal Tonnetz",
        "Cube Dance — after two studies of voice leading · video work with the museum's film makers",
        "Varnow hexatonic system — after the theory of hexatonic cycles",
        "Generalised Tonnetze · Hypersphere of Tonnetze (after two studies of interval spaces)",
        "JQZ involutions — after a study of triad involutions (recent)",
    };
    // The flag is applied before the range check, so even mode -1 with the flag set gives the last
    // line.
    if (jqz) mode = 6;
    if (mode < 0 || mode > 6) return "";
    return lines[mode];
}

void ModeInfoLine::Update() {
    ui::TextBase* label = infoText.get();
    // Leaving before the pair is stored keeps the caption due, so a label assigned later still
    // gets it.
    if (!label) return;
    const int mode = DodovuPilotP4D::currentMode;
    const bool jqz = DodovuPilotP4D::jqzMode();
    if (mode == _lastMode && jqz == _lastJqz) return;
    _lastMode = mode;
    _lastJqz = jqz;
    label->text = LineFor(mode, jqz);
    ++writes_;
}

}  // namespace museum
