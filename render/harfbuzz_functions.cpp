/*
 * Fills one table of HarfBuzz entry points at run time and shares it with the whole program. The
 * first harfBuzz() call runs load(), which looks up each function by name; later calls return the
 * same table. If load() throws, its half-filled copy is lost with it, so callers see a complete
 * table or an exception.
 */
#include "render/harfbuzz_functions.h"

#include "render/shared_library.h"

namespace tarvel {

namespace {

HarfBuzzFunctions load() {
    // This object ends with load() while the pointers live on, so the library itself has to stay
    // loaded for as long as they are called.
    const SharedLibrary library("libharfbuzz.so.0");
    HarfBuzzFunctions f;
    // The compiler cannot check a name against its member, whose type comes from hb.h: a wrong
    // pairing would call one function with another's signature. A member added to the struct
    // without a line here stays null.
    library.bind("hb_blob_create", f.blob_create);
    library.bind("hb_blob_destroy", f.blob_destroy);
    library.bind("hb_face_create", f.face_create);
    library.bind("hb_face_make_immutable", f.face_make_immutable);
    library.bind("hb_font_create", f.font_create);
    library.bind("hb_font_destroy", f.font_destroy);
    library.bind("hb_font_set_funcs", f.font_set_funcs);
    library.bind("hb_font_set_scale", f.font_set_scale);
    library.bind("hb_font_set_ppem", f.font_set_ppem);
    library.bind("hb_font_funcs_create", f.font_funcs_create);
    library.bind("hb_font_funcs_reference", f.font_funcs_reference);
    library.bind("hb_font_funcs_set_nominal_glyph_func", f.font_funcs_set_nominal_glyph_func);
    library.bind("hb_font_funcs_set_glyph_h_advance_func", f.font_funcs_set_glyph_h_advance_func);
    library.bind("hb_font_funcs_make_immutable", f.font_funcs_make_immutable);
    library.bind("hb_buffer_create", f.buffer_create);
    library.bind("hb_buffer_destroy", f.buffer_destroy);
    library.bind("hb_buffer_allocation_successful", f.buffer_allocation_successful);
    library.bind("hb_buffer_clear_contents", f.buffer_clear_contents);
    library.bind("hb_buffer_add_utf32", f.buffer_add_utf32);
    library.bind("hb_buffer_set_script", f.buffer_set_script);
    library.bind("hb_buffer_set_direction", f.buffer_set_direction);
    library.bind("hb_buffer_guess_segment_properties", f.buffer_guess_segment_properties);
    library.bind("hb_buffer_get_glyph_infos", f.buffer_get_glyph_infos);
    library.bind("hb_buffer_get_glyph_positions", f.buffer_get_glyph_positions);
    library.bind("hb_shape", f.shape);
    library.bind("hb_script_get_horizontal_direction", f.script_get_horizontal_direction);
    library.bind("hb_unicode_funcs_get_default", f.unicode_funcs_get_default);
    library.bind("hb_unicode_script", f.unicode_script);
    return f;
}

}  // namespace

const HarfBuzzFunctions& harfBuzz() {
    // A static's initialiser runs once, other threads waiting; when it
    // throws, the next call runs it again.
    static const HarfBuzzFunctions functions = load();
    // The table is const and lives until static destruction, so callers may keep the reference.
    return functions;
}

}  // namespace tarvel
