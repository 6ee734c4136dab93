#pragma once
// The HarfBuzz functions the painter calls (render/text_raster.cpp), from
// libharfbuzz.so.0 loaded when a text first needs shaping: one the
// built-in shaping table cannot compose (render/built_in_shaping.h), one
// in a font other than the built-in face. The usual barcode text never
// loads it. Each is named as in HarfBuzz without its "hb_".

#include <hb.h>

namespace tarvel {

struct HarfBuzzFunctions {
    decltype(&::hb_blob_create) blob_create = nullptr;
    decltype(&::hb_blob_destroy) blob_destroy = nullptr;
    decltype(&::hb_face_create) face_create = nullptr;
    decltype(&::hb_face_make_immutable) face_make_immutable = nullptr;
    decltype(&::hb_font_create) font_create = nullptr;
    decltype(&::hb_font_destroy) font_destroy = nullptr;
    decltype(&::hb_font_set_funcs) font_set_funcs = nullptr;
    decltype(&::hb_font_set_scale) font_set_scale = nullptr;
    decltype(&::hb_font_set_ppem) font_set_ppem = nullptr;
    decltype(&::hb_font_funcs_create) font_funcs_create = nullptr;
    decltype(&::hb_font_funcs_reference) font_funcs_reference = nullptr;
    decltype(&::hb_font_funcs_set_nominal_glyph_func) font_funcs_set_nominal_glyph_func = nullptr;
    decltype(&::hb_font_funcs_set_glyph_h_advance_func) font_funcs_set_glyph_h_advance_func = nullptr;
    decltype(&::hb_font_funcs_make_immutable) font_funcs_make_immutable = nullptr;
    decltype(&::hb_buffer_create) buffer_create = nullptr;
    decltype(&::hb_buffer_destroy) buffer_destroy = nullptr;
    decltype(&::hb_buffer_allocation_successful) buffer_allocation_successful = nullptr;
    decltype(&::hb_buffer_clear_contents) buffer_clear_contents = nullptr;
    decltype(&::hb_buffer_add_utf32) buffer_add_utf32 = nullptr;
    decltype(&::hb_buffer_set_script) buffer_set_script = nullptr;
    decltype(&::hb_buffer_set_direction) buffer_set_direction = nullptr;
    decltype(&::hb_buffer_guess_segment_properties) buffer_guess_segment_properties = nullptr;
    decltype(&::hb_buffer_get_glyph_infos) buffer_get_glyph_infos = nullptr;
    decltype(&::hb_buffer_get_glyph_positions) buffer_get_glyph_positions = nullptr;
    decltype(&::hb_shape) shape = nullptr;
    decltype(&::hb_script_get_horizontal_direction) script_get_horizontal_direction = nullptr;
    decltype(&::hb_unicode_funcs_get_default) unicode_funcs_get_default = nullptr;
    decltype(&::hb_unicode_script) unicode_script = nullptr;
};

// Loads the library the first time, once for all threads. Throws
// ConvertError ("Der Text des Barcodes kann nicht gezeichnet werden: …")
// when it cannot be loaded or lacks a function; a later call tries again.
const HarfBuzzFunctions& harfBuzz();

}  // namespace tarvel
