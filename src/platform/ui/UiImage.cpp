#include "platform/ui/UiImage.h"

#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

// Registered as "Image", the name content uses; the C++ name avoids the renderer's pixel Image.
[[maybe_unused]] static const bool kRegisteredImage = Detail::RegisterComponentType<UiImage>("Image");

}  // namespace Brackenholt
