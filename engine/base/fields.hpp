/*
 * Generates, from a list of member names, a pair of Fields methods that call a visitor once per
 * name with the name as text and the member itself. The preprocessor has no loops, so the work is
 * done in steps: the arguments are counted, the count is pasted onto a macro name, and that macro
 * visits the first field and passes the rest to the one numbered one lower. The non-const method
 * hands out members that can be changed and the const one members that can only be read, so one
 * list serves both loading and saving. Visiting follows the order of the list, and a member left
 * out of it still compiles but is never visited.
 */
#pragma once
// Field lists of plain records, in declaration order, for serialisers (JSON) that visit
// them. Light: no serialiser is included here.
//
//   struct SettingsData {
//       float playerHeight = 1.7f;
//       bool seated = false;
//       ZELM_FIELDS(playerHeight, seated)
//   };
//
// expands to `Fields(visitor)`, which calls visitor("playerHeight", playerHeight), ...
// A record may also write Fields by hand (for keys that differ from the member names).

#define ZELM_FIELD_VISIT_(f) zelm_v_(#f, f);
// Picks its 65th argument, whatever stands before it. The 64 numbered parameters only take up
// places, and the trailing dots swallow what is left of the number list.
#define ZELM_FIELDS_N_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62, _63, _64, N, ...) N
// Counts by shifting: the fields push the descending numbers to the right, and the number that
// lands in place 65 is the count. With two fields, 64 stands in place 3, 63 in place 4, and so on
// down to 2 in place 65. An empty list also counts as 1, because the preprocessor sees one empty
// argument, and the visit it produces does not compile; a record therefore needs at least one
// field. With 65 fields, place 65 holds the last field's own name instead of a number, so no
// matching macro is found.
#define ZELM_FIELDS_COUNT_(...) ZELM_FIELDS_N_(__VA_ARGS__, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)
// Two steps are needed because ## pastes its operands as written. This outer macro lets the count
// expand to a number first; pasting directly would join the text ZELM_FIELDS_COUNT_ to the name
// instead of, say, 2.
#define ZELM_FIELDS_CAT_(a, b) ZELM_FIELDS_CAT2_(a, b)
// Does the pasting itself, on arguments that are already expanded: ZELM_FIELDS_EACH_ and 3 become
// ZELM_FIELDS_EACH_3.
#define ZELM_FIELDS_CAT2_(a, b) a##b
// End of the chain: it takes exactly one field and passes nothing on. A field name is
// macro-expanded on its way here, before it is turned into text, so a member that shares its name
// with a macro would be visited under the macro's replacement.
#define ZELM_FIELDS_EACH_1(f) ZELM_FIELD_VISIT_(f)
// Each length has a macro of its own because a macro is not expanded again inside its own
// expansion. Every step takes the first field off the list and leaves the rest to the next lower
// number: EACH_3(a, b, c) visits a, then EACH_2(b, c) visits b, then EACH_1(c) visits c. The
// number must match the count of arguments exactly, which is why these are reached through
// ZELM_FIELDS_EACH_ and not called directly.
#define ZELM_FIELDS_EACH_2(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_1(__VA_ARGS__)
#define ZELM_FIELDS_EACH_3(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_2(__VA_ARGS__)
#define ZELM_FIELDS_EACH_4(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_3(__VA_ARGS__)
#define ZELM_FIELDS_EACH_5(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_4(__VA_ARGS__)
#define ZELM_FIELDS_EACH_6(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_5(__VA_ARGS__)
#define ZELM_FIELDS_EACH_7(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_6(__VA_ARGS__)
#define ZELM_FIELDS_EACH_8(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_7(__VA_ARGS__)
#define ZELM_FIELDS_EACH_9(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_8(__VA_ARGS__)
#define ZELM_FIELDS_EACH_10(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_9(__VA_ARGS__)
#define ZELM_FIELDS_EACH_11(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_10(__VA_ARGS__)
#define ZELM_FIELDS_EACH_12(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_11(__VA_ARGS__)
#define ZELM_FIELDS_EACH_13(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_12(__VA_ARGS__)
#define ZELM_FIELDS_EACH_14(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_13(__VA_ARGS__)
#define ZELM_FIELDS_EACH_15(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_14(__VA_ARGS__)
#define ZELM_FIELDS_EACH_16(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_15(__VA_ARGS__)
#define ZELM_FIELDS_EACH_17(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_16(__VA_ARGS__)
#define ZELM_FIELDS_EACH_18(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_17(__VA_ARGS__)
#define ZELM_FIELDS_EACH_19(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_18(__VA_ARGS__)
#define ZELM_FIELDS_EACH_20(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_19(__VA_ARGS__)
#define ZELM_FIELDS_EACH_21(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_20(__VA_ARGS__)
#define ZELM_FIELDS_EACH_22(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_21(__VA_ARGS__)
#define ZELM_FIELDS_EACH_23(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_22(__VA_ARGS__)
#define ZELM_FIELDS_EACH_24(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_23(__VA_ARGS__)
#define ZELM_FIELDS_EACH_25(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_24(__VA_ARGS__)
#define ZELM_FIELDS_EACH_26(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_25(__VA_ARGS__)
#define ZELM_FIELDS_EACH_27(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_26(__VA_ARGS__)
#define ZELM_FIELDS_EACH_28(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_27(__VA_ARGS__)
#define ZELM_FIELDS_EACH_29(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_28(__VA_ARGS__)
#define ZELM_FIELDS_EACH_30(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_29(__VA_ARGS__)
#define ZELM_FIELDS_EACH_31(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_30(__VA_ARGS__)
#define ZELM_FIELDS_EACH_32(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_31(__VA_ARGS__)
#define ZELM_FIELDS_EACH_33(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_32(__VA_ARGS__)
#define ZELM_FIELDS_EACH_34(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_33(__VA_ARGS__)
#define ZELM_FIELDS_EACH_35(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_34(__VA_ARGS__)
#define ZELM_FIELDS_EACH_36(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_35(__VA_ARGS__)
#define ZELM_FIELDS_EACH_37(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_36(__VA_ARGS__)
#define ZELM_FIELDS_EACH_38(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_37(__VA_ARGS__)
#define ZELM_FIELDS_EACH_39(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_38(__VA_ARGS__)
#define ZELM_FIELDS_EACH_40(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_39(__VA_ARGS__)
#define ZELM_FIELDS_EACH_41(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_40(__VA_ARGS__)
#define ZELM_FIELDS_EACH_42(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_41(__VA_ARGS__)
#define ZELM_FIELDS_EACH_43(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_42(__VA_ARGS__)
#define ZELM_FIELDS_EACH_44(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_43(__VA_ARGS__)
#define ZELM_FIELDS_EACH_45(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_44(__VA_ARGS__)
#define ZELM_FIELDS_EACH_46(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_45(__VA_ARGS__)
#define ZELM_FIELDS_EACH_47(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_46(__VA_ARGS__)
#define ZELM_FIELDS_EACH_48(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_47(__VA_ARGS__)
#define ZELM_FIELDS_EACH_49(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_48(__VA_ARGS__)
#define ZELM_FIELDS_EACH_50(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_49(__VA_ARGS__)
#define ZELM_FIELDS_EACH_51(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_50(__VA_ARGS__)
#define ZELM_FIELDS_EACH_52(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_51(__VA_ARGS__)
#define ZELM_FIELDS_EACH_53(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_52(__VA_ARGS__)
#define ZELM_FIELDS_EACH_54(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_53(__VA_ARGS__)
#define ZELM_FIELDS_EACH_55(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_54(__VA_ARGS__)
#define ZELM_FIELDS_EACH_56(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_55(__VA_ARGS__)
#define ZELM_FIELDS_EACH_57(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_56(__VA_ARGS__)
#define ZELM_FIELDS_EACH_58(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_57(__VA_ARGS__)
#define ZELM_FIELDS_EACH_59(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_58(__VA_ARGS__)
#define ZELM_FIELDS_EACH_60(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_59(__VA_ARGS__)
#define ZELM_FIELDS_EACH_61(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_60(__VA_ARGS__)
#define ZELM_FIELDS_EACH_62(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_61(__VA_ARGS__)
#define ZELM_FIELDS_EACH_63(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_62(__VA_ARGS__)
// The longest list. A higher limit needs three changes made together: a further parameter before N
// in ZELM_FIELDS_N_, a further number at the head of the list in ZELM_FIELDS_COUNT_, and a further
// macro here.
#define ZELM_FIELDS_EACH_64(f, ...) ZELM_FIELD_VISIT_(f) ZELM_FIELDS_EACH_63(__VA_ARGS__)
// Uses the list twice, once to count it and once as the arguments of the macro the count selects:
// (x, y) counts as 2, becomes ZELM_FIELDS_EACH_2(x, y), and ends as zelm_v_("x", x); zelm_v_("y",
// y);. The name zelm_v_ is the visitor parameter of the Fields methods below, so this expands
// usefully only inside them.
#define ZELM_FIELDS_EACH_(...) ZELM_FIELDS_CAT_(ZELM_FIELDS_EACH_, ZELM_FIELDS_COUNT_(__VA_ARGS__))(__VA_ARGS__)

// Up to 64 fields.
#define ZELM_FIELDS(...)                                       \
    template <class ZelmVisitor_>                              \
    void Fields(ZelmVisitor_&& zelm_v_) {                      \
        ZELM_FIELDS_EACH_(__VA_ARGS__)                         \
    }                                                          \
    template <class ZelmVisitor_>                              \
    void Fields(ZelmVisitor_&& zelm_v_) const {                \
        ZELM_FIELDS_EACH_(__VA_ARGS__)                         \
    }
