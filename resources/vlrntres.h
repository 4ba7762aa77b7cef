#ifndef VLRNTRES_H
#define VLRNTRES_H

/* The C interface of the resource library libvlrntres.so. The program loads the library at run time and
   reaches it only through these declarations, so the two sides share no C++ types and no allocator. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLRNTRES_FILE_NAME "libvlrntres.so"
#define VLRNTRES_VERSION "1.0.0.0"

/* Results of every call. */
enum VlrntResStatus {
    VLRNTRES_OK = 0,
    VLRNTRES_E_NOT_FOUND = 1,   /* the library holds no resource of that kind with that id */
    VLRNTRES_E_INVALID_ARG = 2, /* a null pointer where an object was needed */
    VLRNTRES_E_OUT_OF_MEMORY = 3,
    VLRNTRES_E_BAD_DATA = 4, /* a stored picture could not be decoded */
    VLRNTRES_E_REGISTRY = 5  /* the registry store refused a write */
};

/* A picture handed to the caller, who owns it and frees it with release (which also empties it).
   Pixels are 32-bit 0xAARRGGBB values, not premultiplied, rows top-down without padding. A bitmap is
   opaque; a cursor is opaque black or white where it is drawn and fully transparent elsewhere. */
typedef struct VlrntResPicture
{
    int32_t width;
    int32_t height;
    int32_t hotSpotX; /* cursors only, 0 for bitmaps */
    int32_t hotSpotY;
    uint32_t *pixels;
    void (*release)(struct VlrntResPicture *picture);
} VlrntResPicture;

/* Bytes handed to the caller, who owns them and frees them with release. */
typedef struct VlrntResBytes
{
    uint8_t *data;
    size_t size;
    void (*release)(struct VlrntResBytes *bytes);
} VlrntResBytes;

typedef struct VlrntResClass1 VlrntResClass1;

/* The methods of Class1, in their fixed order. On failure the out object is left empty (null pointers,
   zero sizes, release still safe to call). */
typedef struct VlrntResClass1Vtbl
{
    int (*GetDLLResBitmap)(VlrntResClass1 *self, int16_t id, VlrntResPicture *out);
    int (*GetDLLResCursor)(VlrntResClass1 *self, int16_t id, VlrntResPicture *out);
    /* dest is accepted and not used: the caller writes the bytes to a file itself. It may be null. */
    int (*GifToFile)(VlrntResClass1 *self, int16_t id, const char *dest, VlrntResBytes *out);
} VlrntResClass1Vtbl;

struct VlrntResClass1
{
    const VlrntResClass1Vtbl *vtbl;
};

/* The registry as the program lends it for registration: keys are paths separated by "\", texts UTF-8.
   Each call returns nonzero when, afterwards, the store holds what was asked (a value set; a value or a
   key absent). */
typedef struct VlrntResRegistry
{
    void *context;
    int (*setValue)(void *context, const char *key, const char *name, const char *value);
    int (*deleteValue)(void *context, const char *key, const char *name);
    int (*deleteKey)(void *context, const char *key);
} VlrntResRegistry;

/* Where registration records the library: values "Path" (full path of the library file) and "Version". */
#define VLRNTRES_REGISTRY_KEY "SOFTWARE\\Ardentwell\\Velloran\\VlrntRes"

/* Exported entry points, and their types for a run-time lookup. */
#define VLRNTRES_API __attribute__((visibility("default")))
VLRNTRES_API VlrntResClass1 *vlrntres_create_class1(void);
VLRNTRES_API void vlrntres_destroy_class1(VlrntResClass1 *instance);
VLRNTRES_API int vlrntres_register_server(const VlrntResRegistry *registry);
VLRNTRES_API int vlrntres_unregister_server(const VlrntResRegistry *registry);

typedef VlrntResClass1 *(*VlrntResCreateClass1Fn)(void);
typedef void (*VlrntResDestroyClass1Fn)(VlrntResClass1 *);
typedef int (*VlrntResRegisterServerFn)(const VlrntResRegistry *);

#ifdef __cplusplus
}
#endif

#endif
