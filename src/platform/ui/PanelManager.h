#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Handle.h"
#include "platform/core/Signal.h"
#include "platform/core/TypeId.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelData.h"

namespace Brackenholt {

class GameObject;
class Engine;

/// Opens full-screen panels by type on a level of the UI root, which lives across scene
/// loads; panels are closed explicitly. Opening a type that is open gives the open one;
/// closing one that is not open does nothing.
class PanelManager : public EngineService {
public:
    static constexpr int Order = ServiceOrder::Panels;
    enum class Level { Bottom, Common, Top };
    using TemplateSource = std::function<GameObject*(const std::string& name)>;

    explicit PanelManager(Engine& engine);
    ~PanelManager() override;

    /// Where panel templates come from (the content's template prototypes).
    void SetTemplateSource(TemplateSource source) { mTemplates = std::move(source); }
    /// The UI root's canvas scaling: reference resolution, matched on width at 0.
    void SetReferenceResolution(float width, float height, float match);
    GameObject& Root();

    template <class T>
    T* Open(std::shared_ptr<PanelData> data = nullptr, Level level = Level::Common) {
        if (T* open = Get<T>()) return open;
        return static_cast<T*>(OpenByName(TypeIdOf<T>(), T::Name, std::move(data), level));
    }
    template <class T>
    T* Get() const {
        return static_cast<T*>(Find(TypeIdOf<T>()));
    }
    template <class T>
    void Close() {
        if (Panel* p = Find(TypeIdOf<T>())) Close(*p);
    }
    void Close(Panel& panel);
    void CloseAll();
    std::vector<std::string> OpenPanelNames() const;
    /// After a panel was created and initialised, with its name.
    Signal<const std::string&>& OnOpened() { return mOnOpened; }

    void Shutdown(Engine&) override;

private:
    struct OpenPanel {
        TypeId Type;
        std::string Name;
        Panel* Component;
        ObjectHandle Object;
    };
    Panel* Find(TypeId type) const;
    Panel* OpenByName(TypeId type, const std::string& name, std::shared_ptr<PanelData> data, Level level);
    GameObject& LevelObject(Level level);

    Engine& mEngine;
    TemplateSource mTemplates;
    ObjectHandle mRoot;
    std::vector<OpenPanel> mOpen;
    Signal<const std::string&> mOnOpened;
};

/// The running engine's panel manager.
PanelManager& Panels();

}  // namespace Brackenholt
