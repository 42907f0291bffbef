/*
 * Parses the chord data set's JSON with simdjson's on-demand parser and checks the result before
 * it is handed on. ReadOrbifoldStates clears the output and calls Read, which looks for `states`
 * under the root and passes its elements to Reader; CheckOrbifoldStates then tests the finished
 * list, because neighbour ids can be judged only once the number of states is known. The parser
 * walks the text lazily, so a syntax or type error may turn up in mid-read, after some states are
 * already filled; ReadOrbifoldStates drops those.
 */
#include "rooms/orbifold/orbifold_states_json.hpp"

#include <simdjson.h>

#include <cstdint>
#include <limits>

namespace museum {

namespace {

namespace od = simdjson::ondemand;
using simdjson::error_code;

// Readers for the values of one state. On failure they return false and leave the reason in
// `error`; isNull is the exception, as its false only means that the test gave no answer.
struct Reader {
    std::string error;

    bool fail(error_code e, const char* what, std::size_t index) {
        error = std::string(simdjson::error_message(e)) + " (" + what + " of state " + std::to_string(index) + ")";
        return false;
    }

    bool readInt(od::value v, int& out, const char* what, std::size_t index) {
        std::int64_t x = 0;
        if (auto e = v.get_int64().get(x)) return fail(e, what, index);
        // The parser yields 64 bits. Without this test 4294967296 would be cast to 0 and could
        // pass the later checks as a proper id.
        if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
            return fail(simdjson::NUMBER_OUT_OF_RANGE, what, index);
        out = static_cast<int>(x);
        return true;
    }

    // A null stands for a missing value.
    bool isNull(od::value& v, bool& null) {
        // An error is not reported here: the callers go on to the typed getter, which meets the
        // same value and reports it with its place.
        auto r = v.is_null();
        if (r.error()) return false;
        null = r.value_unsafe();
        return true;
    }

    bool readInts(od::value v, std::vector<int>& out, const char* what, std::size_t index) {
        bool null = false;
        // A null list succeeds and leaves `out` as it was, which is empty for a fresh state.
        if (isNull(v, null) && null) return true;
        od::array arr;
        if (auto e = v.get_array().get(arr)) return fail(e, what, index);
        for (auto item : arr) {
            od::value iv;
            // Items arrive as results, so broken syntax inside the array shows up as the error of
            // an item rather than of the array.
            if (auto e = item.get(iv)) return fail(e, what, index);
            int x = 0;
            if (!readInt(iv, x, what, index)) return false;
            out.push_back(x);
        }
        return true;
    }

    bool readFloats(od::value v, std::vector<float>& out, const char* what, std::size_t index) {
        bool null = false;
        if (isNull(v, null) && null) return true;
        od::array arr;
        if (auto e = v.get_array().get(arr)) return fail(e, what, index);
        for (auto item : arr) {
            double x = 0;
            if (auto e = item.get_double().get(x)) return fail(e, what, index);
            out.push_back(static_cast<float>(x));
        }
        return true;
    }

    bool readString(od::value v, std::string& out, const char* what, std::size_t index) {
        bool null = false;
        if (isNull(v, null) && null) return true;
        std::string_view s;
        if (auto e = v.get_string().get(s)) return fail(e, what, index);
        // The view points into the parser's memory, so the text is copied for the state to outlive
        // the parser.
        out.assign(s);
        return true;
    }

    // Takes the fields in whatever order the text has them. Unknown keys are skipped, and a
    // missing key leaves the field at its default. `hint` is the Manhattan neighbour count of the
    // state before.
    bool readState(od::value v, OrbifoldState& s, std::size_t index, std::size_t hint) {
        od::object obj;
        if (auto e = v.get_object().get(obj)) return fail(e, "state object", index);
        for (auto field : obj) {
            std::string_view key;
            if (auto e = field.unescaped_key().get(key)) return fail(e, "key", index);
            od::value val;
            if (auto e = field.value().get(val)) return fail(e, "value", index);
            bool ok = true;
            if (key == "id") ok = readInt(val, s.id, "id", index);
            else if (key == "notes") ok = readInts(val, s.notes, "notes", index);
            else if (key == "full") ok = readString(val, s.full, "full", index);
            else if (key == "simple") ok = readString(val, s.simple, "simple", index);
            else if (key == "coord4D_centered") ok = readFloats(val, s.coord4D, "coord4D_centered", index);
            else if (key == "neighborsByManhattan") {
                // Neighbour lists are filled by push_back, so room for as many as the previous
                // state had saves regrowing when the lists are alike. For the first state the hint
                // is 0 and this does nothing.
                s.neighborsManhattan.reserve(hint);
                ok = readInts(val, s.neighborsManhattan, "neighborsByManhattan", index);
            } else if (key == "neighborsByOptimalMatching") {
                s.neighborsOptimal.reserve(hint);
                ok = readInts(val, s.neighborsOptimal, "neighborsByOptimalMatching", index);
            }
            if (!ok) return false;
        }
        return true;
    }
};

StatesReadResult Invalid(std::string error) { return {StatesReadResult::Kind::Invalid, std::move(error)}; }

StatesReadResult Read(const std::string& text, std::vector<OrbifoldState>& out) {
    simdjson::padded_string padded;
    simdjson::padded_string_view view;
    // simdjson may read a little past the end of the text, so spare bytes must follow it. A string
    // with enough spare capacity is parsed in place; otherwise a padded copy is made, which has to
    // live as long as `view`.
    if (text.capacity() >= text.size() + simdjson::SIMDJSON_PADDING) {
        view = simdjson::padded_string_view(text.data(), text.size(), text.capacity());
    } else {
        padded = simdjson::padded_string(text);
        view = padded;
    }
    od::parser parser;
    od::document doc;
    if (auto e = parser.iterate(view).get(doc)) {
        if (e == simdjson::EMPTY) return {StatesReadResult::Kind::Empty, {}};
        return Invalid(simdjson::error_message(e));
    }
    // A text that is just `null` counts as empty, not as invalid.
    auto isNull = doc.is_null();
    if (!isNull.error() && isNull.value_unsafe()) return {StatesReadResult::Kind::Empty, {}};
    od::object root;
    if (auto e = doc.get_object().get(root)) return Invalid(std::string(simdjson::error_message(e)) + " (root)");

    Reader reader;
    bool sawStates = false;
    for (auto field : root) {
        std::string_view key;
        if (auto e = field.unescaped_key().get(key)) return Invalid(simdjson::error_message(e));
        od::value val;
        if (auto e = field.value().get(val)) return Invalid(simdjson::error_message(e));
        if (key != "states") continue;
        // Should `states` occur twice, the later one replaces the earlier instead of adding to it.
        out.clear();
        bool null = false;
        if (reader.isNull(val, null) && null) continue;
        od::array arr;
        if (auto e = val.get_array().get(arr)) return Invalid(std::string(simdjson::error_message(e)) + " (states)");
        sawStates = true;
        std::size_t hint = 0;
        for (auto item : arr) {
            od::value sv;
            if (auto e = item.get(sv)) return Invalid(std::string(simdjson::error_message(e)) + " (states)");
            OrbifoldState& s = out.emplace_back();
            // The new state is already in `out`, so its index is size - 1: the first one is
            // reported as state 0.
            if (!reader.readState(sv, s, out.size() - 1, hint)) return Invalid(reader.error);
            hint = s.neighborsManhattan.size();
        }
    }
    // Lazy parsing does not notice text after the root's closing brace. At the true end
    // current_location gives an error, so success here means that something is left over.
    if (!doc.current_location().error()) return Invalid(std::string(simdjson::error_message(simdjson::TRAILING_CONTENT)));
    if (!sawStates || out.empty()) return {StatesReadResult::Kind::Empty, {}};
    // Runs last, on the whole list, since a neighbour id may refer to a state that comes later in
    // the text.
    if (std::string bad = CheckOrbifoldStates(out); !bad.empty()) return Invalid(bad);
    return {};
}

}  // namespace

// Ids are positions, notes are pitch classes and neighbours are states: every reader
// indexes by them.
std::string CheckOrbifoldStates(const std::vector<OrbifoldState>& states) {
    // With 3 states the valid neighbour ids are 0..2. The first fault found is returned, and an
    // empty list has none.
    const int n = static_cast<int>(states.size());
    for (int i = 0; i < n; ++i) {
        const OrbifoldState& s = states[i];
        std::string at = "state " + std::to_string(i);
        if (s.id != i) return at + " has id " + std::to_string(s.id) + "; ids must equal their position";
        for (int note : s.notes)
            if (note < 0 || note > 11) return at + " has note " + std::to_string(note) + " outside 0..11";
        for (const auto* list : {&s.neighborsManhattan, &s.neighborsOptimal})
            for (int id : *list)
                if (id < 0 || id >= n)
                    return at + " has neighbour id " + std::to_string(id) + " outside 0.." + std::to_string(n - 1);
    }
    return {};
}

// Read may stop with `out` half filled, so it is cleared again on any result but Ok.
StatesReadResult ReadOrbifoldStates(const std::string& text, std::vector<OrbifoldState>& out) {
    out.clear();
    StatesReadResult r = Read(text, out);
    if (r.kind != StatesReadResult::Kind::Ok) out.clear();
    return r;
}

}  // namespace museum
