/*
 * Hands a key and its value to the page's script as C strings in the browser build; elsewhere the
 * call has an empty body.
 */
#include "platform/web/BrowserTestHook.h"

#ifdef __EMSCRIPTEN__
extern "C" void brackenholt_publish_test_value(const char* key, const char* value);
#endif

namespace Brackenholt {

#ifdef __EMSCRIPTEN__
void PublishTestValue(const std::string& key, const std::string& value) {
    brackenholt_publish_test_value(key.c_str(), value.c_str());
}
#else
void PublishTestValue(const std::string& /*key*/, const std::string& /*value*/) {}
#endif

}  // namespace Brackenholt
