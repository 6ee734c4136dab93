/* libtarvel: the barcodes of Tarvel and tarvel-cli, drawn from C (or any
 * language that calls C: Python's ctypes, …).
 *
 *   tarvel_request *request = tarvel_request_new();
 *   tarvel_request_set(request, "symbology", "ean13");
 *   tarvel_request_set(request, "data", "400638133368");
 *   tarvel_result *result = tarvel_draw(request, "png");
 *   if (tarvel_result_ok(result)) {
 *       size_t size;
 *       const unsigned char *png = tarvel_result_bytes(result, &size);
 *       ... write size bytes of png; tarvel_result_completed(result) is "4006381333689"
 *   } else {
 *       ... tarvel_result_refusal(result) says why, in German
 *   }
 *   tarvel_result_free(result);
 *   tarvel_request_free(request);
 *
 * The options are tarvel-cli's drawing options, by their names without the
 * dashes, with the same defaults, rules and messages: "symbology", "data",
 * "data-hex", "addon", "bar-height", "factor", "ec", "qr-version", "shape",
 * "size", "dl-base", "dl-uppercase", "module-width", "dpi", "ratio",
 * "quiet-zone", "text-size" and "complete" (see tarvel-cli --help). Values
 * are UTF-8 text as typed on the command line ("0,33" for "module-width").
 * The flags "dl-uppercase" and "complete" are on with "", "1" or "true" and
 * off with "0" or "false".
 *
 * As with tarvel-cli, data the drawing would change beyond completing it
 * (a wrong EAN check digit, digits cut off, a 0 padded) is refused with the
 * reason unless "complete" is on; a missing check digit is added either way.
 *
 * Threads: nothing is shared between requests or results. One request may
 * be drawn from several threads at once while no thread sets its options;
 * the bytes are the same as from one thread.
 *
 * Every function takes NULL without harm and never lets an error escape:
 * failures come back as a refused result or a non-zero return.
 */
#ifndef TARVEL_H
#define TARVEL_H

#include <stddef.h>

#if defined(TARVEL_BUILDING_LIBRARY)
#define TARVEL_API __attribute__((visibility("default")))
#else
#define TARVEL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tarvel_request tarvel_request;
typedef struct tarvel_result tarvel_result;

/* A request with every option at its default (a Code 39 without data).
 * The caller frees it with tarvel_request_free. NULL when memory is short. */
TARVEL_API tarvel_request* tarvel_request_new(void);

/* Sets an option to a value (both UTF-8, copied; the caller keeps its
 * strings). A NULL value takes the option back to its default. The value is
 * checked when the request is drawn, where a wrong one refuses the drawing
 * with the command line's message ("--bar-height: »x« ist keine ganze
 * Zahl (erlaubt: 0 bis 32767)").
 * Returns 0 when set, 1 for an option name the library does not know, -1
 * for a NULL request or option name or when memory is short. */
TARVEL_API int tarvel_request_set(tarvel_request* request, const char* option, const char* value);

/* Draws the request as a file of the format: one of tarvel-cli's format
 * names "bmp", "bmp90", "bmp180", "jpeg", "emf", "png", "svg" or "pdf" (in
 * any case). The request is only read. Returns a result the caller frees
 * with tarvel_result_free, drawn or refused (a NULL request or format, an
 * unknown format and every wrong option refuse it); NULL only when memory
 * is too short for a result at all. */
TARVEL_API tarvel_result* tarvel_draw(const tarvel_request* request, const char* format);

/* 1 when the result holds a file, 0 when it was refused (or is NULL). */
TARVEL_API int tarvel_result_ok(const tarvel_result* result);

/* The file's bytes, owned by the result and valid until tarvel_result_free;
 * their count goes to *size (when size is not NULL). NULL, and a size of 0,
 * for a refused or NULL result. */
TARVEL_API const unsigned char* tarvel_result_bytes(const tarvel_result* result, size_t* size);

/* The text the symbol stands for, UTF-8, NUL-terminated: the data as
 * drawn, check digit and all ("4006381333689"), or for GS1 Digital Link
 * the address it carries. Owned by the result, valid until
 * tarvel_result_free. NULL for a refused or NULL result. */
TARVEL_API const char* tarvel_result_completed(const tarvel_result* result);

/* Why the drawing was refused, German, UTF-8, NUL-terminated ("Prüfziffer
 * 0 falsch, richtig wäre 9"). Owned by the result, valid until
 * tarvel_result_free. NULL for a drawn or NULL result. */
TARVEL_API const char* tarvel_result_refusal(const tarvel_result* result);

/* Frees a result with its bytes and texts; NULL is ignored. */
TARVEL_API void tarvel_result_free(tarvel_result* result);

/* Frees a request; NULL is ignored. Results drawn from it stay valid. */
TARVEL_API void tarvel_request_free(tarvel_request* request);

#ifdef __cplusplus
}
#endif

#endif /* TARVEL_H */
