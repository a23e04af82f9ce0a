// Identifiers of the automation server: the class, its dual interface, its event interface
// and its type library, with the program identifier and the events' dispatch identifiers.
#pragma once

#include "lumbrix/com_types.h"

namespace lumbrix {

// {C4F0B08D-6F58-40C7-8B3F-9927F049C2FC}
inline constexpr CLSID kClsidVelmora = {
    0xC4F0B08D, 0x6F58, 0x40C7, {0x8B, 0x3F, 0x99, 0x27, 0xF0, 0x49, 0xC2, 0xFC}};
// {50441E5C-AD77-462E-9D55-7FDF1B5AB1DB}
inline constexpr IID kIidVelmora = {
    0x50441E5C, 0xAD77, 0x462E, {0x9D, 0x55, 0x7F, 0xDF, 0x1B, 0x5A, 0xB1, 0xDB}};
// {CC5A4A46-B3AA-45F7-AFB9-463B64327962}
inline constexpr IID kDiidVelmoraEvents = {
    0xCC5A4A46, 0xB3AA, 0x45F7, {0xAF, 0xB9, 0x46, 0x3B, 0x64, 0x32, 0x79, 0x62}};
// {34C99633-6610-45D0-9DBE-0CA26E49F659}
inline constexpr GUID kLibidLumbrix = {
    0x34C99633, 0x6610, 0x45D0, {0x9D, 0xBE, 0x0C, 0xA2, 0x6E, 0x49, 0xF6, 0x59}};

inline constexpr char kVelmoraProgId[] = "lumbrix.Velmora";
inline constexpr char16_t kVelmoraProgIdW[] = u"lumbrix.Velmora";

// Dispatch identifiers of the members of IVelmoraEvents, in interface order.
enum VelmoraEventDispid : DISPID {
    kDispidOnFinish = 1,
    kDispidOnProgress = 3,
    kDispidOnAfterManualArrange = 2,
};

}  // namespace lumbrix

// The same identifiers as the server library exports them (a host that links the server
// library may use these; one that loads it at run time uses the constants above).
extern "C" {
__attribute__((visibility("default"))) extern const CLSID CLSID_Velmora;
__attribute__((visibility("default"))) extern const IID IID_IVelmora;
__attribute__((visibility("default"))) extern const IID DIID_IVelmoraEvents;
__attribute__((visibility("default"))) extern const GUID LIBID_lumbrix;
}
