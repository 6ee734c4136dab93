/* A C program that embeds libtarvel, built against the installed library
 * with `cc embed_example.c $(pkg-config --cflags --libs tarvel) -pthread`.
 *
 *   embed_example DIR
 *
 * writes DIR/ean13.png and DIR/ean13.svg and prints one line for each
 * thing it tries:
 *   completed 4006381333689
 *   refusal Prüfziffer 0 falsch, richtig wäre 9
 *   unknown option 1
 *   threads identical
 */
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include <tarvel.h>

/* An enum constant can size the two arrays in main as ordinary fixed arrays, which a const int
   cannot do in C. */
enum { kThreads = 4 };

/* Returns 0 on success and -1 on failure, including a result that has no bytes. snprintf reports
   the length the whole path would have had, so 4096 or more means it was cut short, and nothing is
   opened under a truncated name. */
static int write_file(const char* dir, const char* name, const tarvel_result* result) {
    char path[4096];
    size_t size = 0;
    const unsigned char* bytes = tarvel_result_bytes(result, &size);
    if (!bytes || snprintf(path, sizeof path, "%s/%s", dir, name) >= (int)sizeof path) return -1;
    FILE* file = fopen(path, "wb");
    if (!file) return -1;
    const int written = fwrite(bytes, 1, size, file) == size;
    /* fclose stands first so that the file is closed even after a short write. Buffered data may
       reach the disk only here, so its failure counts as a failed write too. */
    return fclose(file) == 0 && written ? 0 : -1;
}

/* The caller frees the request. Twelve digits leave the check digit to the library: 400638133368
   weighted 1, 3, 1, 3 and so on sums to 101, so 9 completes it to 110. */
static tarvel_request* ean13(const char* data) {
    tarvel_request* request = tarvel_request_new();
    tarvel_request_set(request, "symbology", "ean13");
    tarvel_request_set(request, "data", data);
    tarvel_request_set(request, "bar-height", "60");
    return request;
}

/* One job per thread: the request is shared and only read, while each thread writes its own result
   slot, so no lock is needed. */
struct job {
    const tarvel_request* request;
    tarvel_result* result;
};

static void* draw_png(void* argument) {
    struct job* job = argument;
    job->result = tarvel_draw(job->request, "png");
    return NULL;
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    int failed = 0;

    tarvel_request* request = ean13("400638133368");
    tarvel_result* png = tarvel_draw(request, "png");
    tarvel_result* svg = tarvel_draw(request, "svg");
    if (tarvel_result_ok(png) && tarvel_result_ok(svg)) {
        printf("completed %s\n", tarvel_result_completed(png));
        /* The single | evaluates both calls, so the SVG is still written when the PNG fails. */
        failed |= write_file(argv[1], "ean13.png", png) | write_file(argv[1], "ean13.svg", svg);
    } else {
        printf("not drawn %s\n", tarvel_result_refusal(png));
        failed = 1;
    }

    /* Thirteen digits bring their own check digit, here 0 where 9 is right, so a refusal is
       expected. */
    tarvel_request* wrong = ean13("4006381333680");
    tarvel_result* refused = tarvel_draw(wrong, "png");
    printf("refusal %s\n", tarvel_result_ok(refused) ? "(none)" : tarvel_result_refusal(refused));

    /* Prints the setter's return value itself; 1 is the answer expected for a name it does not
       know. */
    printf("unknown option %d\n", tarvel_request_set(request, "colour", "red"));

    tarvel_request* qr = tarvel_request_new();
    tarvel_request_set(qr, "symbology", "qr");
    tarvel_request_set(qr, "data", "https://id.gs1.org/01/04006381333931");
    struct job jobs[kThreads];
    pthread_t threads[kThreads];
    for (int i = 0; i < kThreads; ++i) {
        jobs[i].request = qr;
        jobs[i].result = NULL;
        if (pthread_create(&threads[i], NULL, draw_png, &jobs[i]) != 0) return 1;
    }
    int identical = 1;
    size_t first_size = 0;
    /* Job 0 is joined in the first round, so its result is complete before any other is compared
       with it. That round compares it with itself and so still catches missing bytes. Null and
       size are tested before memcmp, which keeps it within both buffers. */
    for (int i = 0; i < kThreads; ++i) {
        pthread_join(threads[i], NULL);
        size_t size = 0;
        const unsigned char* bytes = tarvel_result_bytes(jobs[i].result, &size);
        const unsigned char* first = tarvel_result_bytes(jobs[0].result, &first_size);
        identical &= bytes != NULL && first != NULL && size == first_size && memcmp(bytes, first, size) == 0;
    }
    printf("threads %s\n", identical ? "identical" : "differ");
    for (int i = 0; i < kThreads; ++i) tarvel_result_free(jobs[i].result);

    /* All threads have been joined by now, so none still reads the shared request. */
    tarvel_request_free(qr);
    tarvel_result_free(refused);
    tarvel_request_free(wrong);
    tarvel_result_free(svg);
    tarvel_result_free(png);
    tarvel_request_free(request);
    /* failed may hold -1 from write_file, so it is reduced to an exit status of 1. */
    return failed ? 1 : 0;
}
