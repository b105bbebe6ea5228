#pragma once
#include <string>
#include <vector>

namespace Brackenholt {

class GameObject;

/// Fills the element fields of every Panel and PanelElement in the tree that the template
/// left empty: a component field named X takes the matching component of the first
/// descendant named X; an object field takes that object. Returns one line per field that
/// found nothing ("UIGamePanel.ExpValue: no child \"ExpValue\" with an Image"); empty when
/// every field is bound.
std::vector<std::string> BindElementFields(GameObject& root);

}  // namespace Brackenholt
