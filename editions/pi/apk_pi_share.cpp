/*
 * Builds a plain-text share request, hands it to the platform and logs the error text if that
 * fails.
 */
#include "editions/pi/apk_pi_share.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/share.hpp"

namespace museum {

// The adjacent literals join into one string, so each piece but the last ends in a space to keep
// the words apart.
const char* const Apk_PiShare::DefaultShareText =
    "Drizzon, create your Pi song. Every digit of pi falls as a note into the catching sphere, "
    "and the melody it leaves is yours alone: a tribute to the patient calculators who wrote "
    "out the digits by hand, one after another, long before any machine. "
    "From the Kessamic Virtual Museum of music theory and mathematics.";

void Apk_PiShare::Share(const std::string& text) {
    engine::ShareRequest request;
    request.mimeType = "text/plain";
    request.text = text.empty() ? DefaultShareText : text;
    request.chooserTitle = "Share Drizzon";
    std::string error;
    if (!engine::Share::Text(request, &error)) engine::Debug::LogWarning("[Apk_PiShare] native share failed: " + error);
}

}  // namespace museum
