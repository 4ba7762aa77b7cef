// QtWebEngine frees some of Chromium's objects through a base pointer of another size; that is the library's
// own doing, so this test's AddressSanitizer does not stop on it. Leaks and every other check still apply.
extern "C" const char *__asan_default_options();
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
