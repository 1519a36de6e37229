#pragma once
// The scratch vectors and caches the ring and feature writers keep per
// thread, where a batch makes thousands of rings on each of its threads.
//
// Under MinGW a thread's emulated thread-local storage is freed before the
// destructors of its thread_local objects run: those would then read freed
// memory, and free memory that is no longer theirs, as each thread ends.
// There each thread's object lives on the heap behind a thread key whose
// destructor frees it; elsewhere it is a thread_local object.

#if defined(__MINGW32__)
#include <pthread.h>
#endif

namespace kladomer::sheetexport {

/// This thread's object of type T, made on first use.  `Tag` tells apart
/// the objects of one type: pass a lambda made for the purpose, `[] {}`,
/// whose type is its own wherever it is written.
template <typename T, typename Tag>
T& PerThread(Tag)
{
#if defined(__MINGW32__)
    static const pthread_key_t key = [] {
        pthread_key_t made{};
        pthread_key_create(&made, [](void* object) { delete static_cast<T*>(object); });
        return made;
    }();
    auto* object = static_cast<T*>(pthread_getspecific(key));
    if (!object) {
        object = new T();
        pthread_setspecific(key, object);
    }
    return *object;
#else
    thread_local T object;
    return object;
#endif
}

} // namespace kladomer::sheetexport
