// The scene loader: loads are read and checked on a worker (SceneReader, which also
// describes the file format), then activated here on the main thread in the engine's
// scene phase.
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/async/MainThread.h"
#include "platform/core/Object.h"
#include "platform/core/ReferenceFields.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ParsedScene.h"
#include "platform/scene/SceneReader.h"

namespace platform {

// A queued operation. Only the main thread touches it; the worker hands its result over
// through the main-thread queue.
struct PendingLoad {
  enum class Kind { Load, Unload };
  Kind kind = Kind::Load;
  std::shared_ptr<SceneOperation> op;
  LoadSceneMode mode = LoadSceneMode::Single;
  // Set once the worker's result has arrived, whether that is a scene or an error. Unloads do not
  // use it.
  bool parsed = false;
  std::shared_ptr<const ParsedScene> scene;
  std::exception_ptr error;
  std::weak_ptr<Scene> target;  // the scene an unload removes
};

namespace {

constexpr const char* kPersistentSceneName = "KeptAcrossScenes";
constexpr const char* kSceneSuffix = ".scene.json";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Rethrowing is the way to look inside an exception_ptr; the pointer must not be null.
std::string WhatOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}

// Looks up what references name while a checked scene's fields are read.
class Resolver final : public ObjectResolve {
 public:
  // Keeps references to objects and components, which are still empty when Activate builds the
  // resolver and fill up afterwards. Lookups therefore work only once the building pass is over.
  Resolver(const ParsedScene& parsed, const std::vector<std::shared_ptr<Object>>& objects,
           const std::vector<std::vector<std::shared_ptr<Component>>>& components, const ComponentRegistry& registry,
           const std::filesystem::path& assets)
      : parsed_(parsed), objects_(objects), components_(components), registry_(registry), assets_(assets) {
    for (std::size_t i = 0; i < parsed.objects.size(); ++i) {
      // Ids and aliases share one map, and emplace keeps the first entry when a key comes twice.
      indexById_.emplace(parsed.objects[i].id, i);
      if (!parsed.objects[i].alias.empty()) indexById_.emplace(parsed.objects[i].alias, i);
    }
  }

  // Sets the place that Fail reports. The field is cleared so that a message does not name a field
  // of the previous component.
  void At(std::size_t object, std::size_t component) {
    object_ = object;
    component_ = component;
    field_.clear();
  }
  void SetField(std::string_view field) { field_ = field; }
  // References of the next fields resolve under this id prefix (inside a prefab instance).
  void SetScope(const std::string& scope) { scope_ = &scope; }

  [[noreturn]] void Fail(const std::string& problem) const override {
    const ParsedObject& object = parsed_.objects[object_];
    std::string message = parsed_.file.string() + ": object " + Quoted(object.id);
    if (component_ < object.components.size()) message += ", component " + object.components[component_].type->name;
    if (!field_.empty()) message += ", field " + Quoted(field_);
    throw SceneFormatError(message + ": " + problem);
  }
  Object* FindObject(std::string_view id) const override {
    auto found = Find(id);
    return found == indexById_.end() ? nullptr : objects_[found->second].get();
  }
  Component* FindComponent(std::string_view id, std::string_view typeName) const override {
    auto found = Find(id);
    if (found == indexById_.end()) return nullptr;
    const auto& declared = parsed_.objects[found->second].components;
    // Row j of components_ matches entry j of the declared components, so the index found in one
    // is used in the other.
    for (std::size_t j = 0; j < declared.size(); ++j)
      if (declared[j].type->name == typeName) return components_[found->second][j].get();
    return nullptr;
  }
  Component* FirstComponent(const Object& object, const std::function<bool(Component&)>& matches) const override {
    for (const auto& component : object.Components())
      if (matches(*component)) return component.get();
    return nullptr;
  }
  Component* FirstComponentWithMethod(const Object& object, std::string_view method) const override {
    for (const auto& component : object.Components()) {
      // The method is looked up on the registered type, so a component without one is passed over.
      const ComponentType* type = registry_.TypeOf(*component);
      if (type && type->FindMethod(method)) return component.get();
    }
    return nullptr;
  }
  std::function<void()> MethodListener(Component& component, const std::string& method) const override {
    const ComponentType* type = registry_.TypeOf(component);
    const auto* entry = type ? type->FindMethod(method) : nullptr;
    if (!entry) return {};
    // Weak, so that an event never keeps a destroyed scene's component alive.
    std::weak_ptr<Component> weak = component.weak_from_this();
    // The call is captured by itself, without the resolver, because the listener lives on in the
    // event while the resolver ends with Activate.
    return [weak, call = entry->call, method] {
      auto locked = weak.lock();
      // A component that something still holds can be locked after its destruction, so the flag is
      // checked as well.
      if (!locked || locked->IsDestroyed())
        throw MissingObject("the listener's component has been destroyed (method " + Quoted(method) + ")");
      call(*locked);
    };
  }
  std::string TypeName(const Component& component) const override { return component.TypeName(); }
  const ComponentRegistry& Registry() const override { return registry_; }
  const std::filesystem::path& AssetsRoot() const override { return assets_; }
  // Broken values are known by address, so this must be given the parsed scene's own value; a copy
  // would not be recognised.
  bool IsBroken(const SceneValue& value) const override { return parsed_.brokenValues.contains(&value); }

 private:
  std::map<std::string, std::size_t, std::less<>>::const_iterator Find(std::string_view id) const {
    // The scope is put directly in front of the id: scope "p" and id "x" look up "px".
    return scope_->empty() ? indexById_.find(id) : indexById_.find(*scope_ + std::string(id));
  }

  const ParsedScene& parsed_;
  const std::vector<std::shared_ptr<Object>>& objects_;
  const std::vector<std::vector<std::shared_ptr<Component>>>& components_;
  const ComponentRegistry& registry_;
  const std::filesystem::path& assets_;
  std::map<std::string, std::size_t, std::less<>> indexById_;
  std::size_t object_ = 0;
  std::size_t component_ = 0;
  std::string field_;
  // Relies on parsed_ being declared, and so initialised, before it, and on the parsed scene
  // having at least one scope.
  const std::string* scope_ = &parsed_.scopes.front();
};

}  // namespace

SceneManager::SceneManager(ComponentRegistry& registry) : registry_(registry) {}

SceneManager::~SceneManager() { DestroyAll(); }

// ---- scene files ----------------------------------------------------------------------

void SceneManager::SetAssetsRoot(std::filesystem::path assets) { assets_ = std::move(assets); }

bool SceneManager::IsSceneName(std::string_view name) {
  // The length 3 is given because the list of forbidden characters contains a NUL, at which a
  // plain C string would end. "a/b" and ".." are refused, while "a..b" passes, so a name stays a
  // single path component.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos;
}

// The name "intro" gives scenes/intro.scene.json below the assets root. A name that is not valid
// throws here, whereas HasSceneFile just answers false.
std::filesystem::path SceneManager::SceneFile(std::string_view name) const {
  if (!IsSceneName(name)) throw std::invalid_argument("not a scene name: " + Quoted(name));
  return assets_ / "scenes" / (std::string(name) + kSceneSuffix);
}

bool SceneManager::HasSceneFile(std::string_view name) const {
  std::error_code error;
  // The name is tested first because SceneFile throws on a bad one. With the error code, a file
  // system failure reads as no file.
  return IsSceneName(name) && std::filesystem::is_regular_file(SceneFile(name), error);
}

std::vector<std::string> SceneManager::SceneNames() const {
  std::vector<std::string> names;
  std::error_code error;
  // The error code overloads keep a missing or unreadable folder from throwing; the list then
  // holds what was found so far, possibly nothing.
  for (std::filesystem::directory_iterator it(assets_ / "scenes", error), end; !error && it != end; it.increment(error)) {
    std::string file = it->path().filename().string();
    if (!file.ends_with(kSceneSuffix)) continue;
    // "intro.scene.json" has 16 characters and the suffix 11, which leaves "intro". A file called
    // just ".scene.json" leaves an empty name, which the next test drops.
    std::string name = file.substr(0, file.size() - std::string_view(kSceneSuffix).size());
    if (IsSceneName(name) && it->is_regular_file(error)) names.push_back(std::move(name));
  }
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

// ---- operations -----------------------------------------------------------------------

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  if (!HasSceneFile(name)) {
    log::Error("Scene " + Quoted(name) + " cannot be loaded: there is no scene of that name in " +
               (assets_ / "scenes").string());
    return nullptr;
  }
  auto load = std::make_shared<PendingLoad>();
  load->op = std::make_shared<SceneOperation>(std::string(name));
  load->mode = mode;
  pending_.push_back(load);

  // The queue owns the operation. If DestroyAll clears it while the worker is reading, the weak
  // pointer no longer locks and the late result is dropped.
  std::weak_ptr<PendingLoad> weak = load;
  // The file path and scene name are captured as owned values, because the caller's string_view
  // may be gone by the time the worker runs.
  mainthread::RunOnWorker([reader = SceneReader(registry_, assets_), file = SceneFile(name), sceneName = std::string(name),
                           weak] {
    std::shared_ptr<const ParsedScene> parsed;
    std::exception_ptr error;
    try {
      parsed = reader.Read(file, sceneName);
    } catch (...) {
      // An exception must not escape on the worker, so it travels to the main thread as a pointer
      // and is reported by Advance.
      error = std::current_exception();
    }
    mainthread::Post([weak, parsed = std::move(parsed), error] {
      if (auto pending = weak.lock()) {
        pending->parsed = true;
        pending->scene = parsed;
        pending->error = error;
      }
    });
  });
  return load->op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  // Tells whether an unload of this scene is already queued. With two loaded scenes called
  // "level", two calls take one each and a third returns null.
  auto leaving = [&](const std::shared_ptr<Scene>& scene) {
    return std::any_of(pending_.begin(), pending_.end(), [&](const auto& load) {
      return load->kind == PendingLoad::Kind::Unload && load->target.lock() == scene;
    });
  };
  for (const auto& scene : loaded_) {
    if (scene->persistent_ || scene->name_ != name || leaving(scene)) continue;
    auto load = std::make_shared<PendingLoad>();
    load->kind = PendingLoad::Kind::Unload;
    load->op = std::make_shared<SceneOperation>(std::string(name));
    // Held weakly, since a Single load may remove the scene before this operation gets its turn;
    // Advance then simply finishes.
    load->target = scene;
    pending_.push_back(load);
    return load->op;
  }
  return nullptr;
}

SceneHandle SceneManager::GetSceneByName(std::string_view name) const {
  // Scenes are appended as they load, so of several with the same name the one loaded first is
  // returned.
  for (const auto& scene : loaded_)
    if (!scene->persistent_ && scene->name_ == name) return SceneHandle(scene);
  return {};
}

std::vector<SceneHandle> SceneManager::LoadedScenes() const {
  std::vector<SceneHandle> scenes;
  scenes.reserve(loaded_.size());
  for (const auto& scene : loaded_) scenes.emplace_back(scene);
  return scenes;
}

// Reads and activates before returning, on the calling thread. Errors reach the caller as
// exceptions, where LoadSceneAsync logs them or stores them in the operation.
SceneHandle SceneManager::OpenNow(std::string_view name, LoadSceneMode mode) {
  if (!HasSceneFile(name))
    throw std::runtime_error("Scene " + Quoted(name) + " cannot be opened: there is no scene of that name in " +
                             (assets_ / "scenes").string());
  auto parsed = SceneReader(registry_, assets_).Read(SceneFile(name), std::string(name));
  return SceneHandle(Activate(*parsed, mode));
}

// The scene counts as loaded at once, without a file and without a SceneActivated event.
Scene& SceneManager::CreateScene(std::string name) {
  auto scene = std::make_shared<Scene>(std::move(name), nextSceneId_++);
  scene->loaded_ = true;
  loaded_.push_back(scene);
  TreeChanges::Mark();
  return *scene;
}

Scene& SceneManager::PersistentScene() {
  if (!persistent_) {
    persistent_ = std::make_shared<Scene>(kPersistentSceneName, nextSceneId_++);
    persistent_->persistent_ = true;
    persistent_->loaded_ = true;
    // Kept at the front so that DestroyAll, which goes through the list backwards, destroys it
    // after the scenes behind it.
    loaded_.insert(loaded_.begin(), persistent_);
    TreeChanges::Mark();
  }
  return *persistent_;
}

Scene& SceneManager::ActiveScene() {
  // The most recently added scene that is not the persistent one is active. When there is none, a
  // new one is made, so callers always get a scene.
  for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
    if (!(*it)->persistent_) return **it;
  return CreateScene("Untitled");
}

// ---- the scene phase ------------------------------------------------------------------

void SceneManager::Step() {
  // Pending destruction comes first, so that it is complete before any new scene is activated in
  // this step.
  FlushDestroyed();
  // Copied: activation runs Awake, which may queue further operations for a later frame.
  auto queued = std::vector<std::shared_ptr<PendingLoad>>(pending_.begin(), pending_.end());
  // A load that is not ready stays queued and does not hold up those behind it. Erasing by value
  // still finds the right entry when pending_ has changed during Advance.
  for (const auto& load : queued)
    if (Advance(*load)) std::erase(pending_, load);
}

// Tells whether a Step would achieve something now. A load still with the worker, or read but held
// back by its activation switch, does not count, while an unload does because it waits for
// nothing.
bool SceneManager::HasPendingWork() const {
  if (!destroyQueue_.empty()) return true;
  return std::any_of(pending_.begin(), pending_.end(), [](const auto& load) {
    return load->kind == PendingLoad::Kind::Unload || (load->parsed && (load->error || load->op->AllowActivation()));
  });
}

// Moves one operation as far as it can go and returns true when it is finished and may leave the
// queue. A failed load also finishes, with progress 1 and its error set.
bool SceneManager::Advance(PendingLoad& load) {
  SceneOperation& op = *load.op;
  auto finish = [&op] {
    op.progress_ = 1;
    op.done_ = true;
  };
  if (load.kind == PendingLoad::Kind::Unload) {
    // Someone may still hold a scene that has already been destroyed, so the lock alone does not
    // show that there is work left.
    if (auto scene = load.target.lock(); scene && scene->loaded_) DestroyScene(scene);
    finish();
    return true;
  }
  if (!load.parsed) return false;
  if (!load.error) {
    // Reading is over and only activation remains. The operation stays at 0.9 in each step until
    // activation is allowed.
    op.progress_ = 0.9f;
    if (!op.allowActivation_) return false;
    try {
      // Awake runs inside Activate, so code there sees the operation as not yet done and without
      // its scene.
      op.scene_ = SceneHandle(Activate(*load.scene, load.mode));
    } catch (...) {
      // Stored like an error from the worker, so both kinds are reported by the same branch below.
      load.error = std::current_exception();
    }
    load.scene.reset();
  }
  if (load.error) {
    op.error_ = load.error;
    log::Error("Scene " + Quoted(op.sceneName_) + " could not be loaded: " + WhatOf(load.error));
  }
  finish();
  return true;
}

// Builds the object tree, reads the fields, removes old scenes if asked to, and wakes the
// components, in that order. A failure in the first two stages throws and leaves the loaded scenes
// as they were.
std::shared_ptr<Scene> SceneManager::Activate(const ParsedScene& parsed, LoadSceneMode mode) {
  auto scene = std::make_shared<Scene>(parsed.name, nextSceneId_++);
  const std::size_t count = parsed.objects.size();
  std::vector<std::shared_ptr<Object>> objects;
  std::vector<std::vector<std::shared_ptr<Component>>> components(count);
  objects.reserve(count);
  Resolver resolver(parsed, objects, components, registry_, assets_);
  // The scene goes on without them; each is said once, as the scene comes.
  for (const std::string& broken : parsed.brokenItems) log::Error("A catalogue item is left out: " + broken);
  try {
    for (std::size_t i = 0; i < count; ++i) {
      const ParsedObject& source = parsed.objects[i];
      std::shared_ptr<Object> object(new Object(source.name));
      object->active_ = source.active;
      object->activeInHierarchy_ = source.active;
      object->rect_ = source.rect;
      object->scene_ = scene.get();
      if (source.parent < 0) {
        scene->roots_.push_back(object);
      } else {
        // The parent is taken from the objects made so far, so it must come before its children in
        // the parsed list: object 2 may have parent 0 or 1, but not 3.
        Object& parent = *objects[static_cast<std::size_t>(source.parent)];
        object->parent_ = &parent;
        parent.children_.push_back(object);
        // The parent's value is already final here, so an active child of an inactive parent comes
        // out inactive at any depth.
        object->activeInHierarchy_ = object->active_ && parent.activeInHierarchy_;
      }
      objects.push_back(object);
      for (std::size_t j = 0; j < source.components.size(); ++j) {
        resolver.At(i, j);
        try {
          // Pushed in the declared order, which keeps components[i][j] in step with
          // source.components[j]. A failed creation throws, so no gap can shift the later ones.
          components[i].push_back(std::static_pointer_cast<Component>(source.components[j].type->create()));
        } catch (const std::exception& error) {
          resolver.Fail(std::string("the component could not be created: ") + error.what());
        }
        components[i].back()->enabled_ = source.components[j].enabled;
        object->Attach(components[i].back(), false);
      }
    }
    // A second pass, so that references to objects later in the file resolve.
    for (std::size_t i = 0; i < count; ++i)
      for (std::size_t j = 0; j < parsed.objects[i].components.size(); ++j) {
        resolver.At(i, j);
        for (const ParsedField& field : parsed.objects[i].components[j].fields) {
          resolver.SetField(field.field->name);
          // Set for each field, because fields of one component can belong to different scopes.
          resolver.SetScope(parsed.scopes[field.scope]);
          try {
            field.field->read(*components[i][j], *field.value, resolver);
          } catch (const SceneFormatError&) {
            // This error already names the file, object and field; going through Fail again would
            // add them a second time.
            throw;
          } catch (const std::exception& error) {
            resolver.Fail(error.what());
          }
        }
      }
  } catch (...) {
    // Nothing has woken, so nothing gets OnDestroy; marking keeps stray references honest.
    std::vector<std::shared_ptr<Object>> created;
    // An object joins a root list or its parent before anything else is done with it, so walking
    // from the roots reaches all that were made.
    for (const auto& root : scene->roots_) CollectTree(*root, created);
    DestroyObjects(created);
    for (const auto& object : created) object->scene_ = nullptr;
    throw;
  }

  // The old scenes go only now that the new one is known to be sound.
  if (mode == LoadSceneMode::Single) {
    // Copied because DestroyScene erases from loaded_. The new scene is not in the list yet, so
    // the loop cannot remove it.
    auto scenes = loaded_;
    for (const auto& old : scenes)
      if (!old->persistent_) DestroyScene(old);
  }
  // Set before the event and before waking, so that handles to the scene are already valid in that
  // code.
  scene->loaded_ = true;
  loaded_.push_back(scene);
  TreeChanges::Mark();
  SceneActivated.Invoke(*scene);
  // Awake may add, move or destroy roots, so the loop runs over a copy and skips those destroyed
  // meanwhile.
  auto roots = scene->roots_;
  for (const auto& root : roots) {
    if (root->destroyed_) continue;
    try {
      root->WakeComponents();
    } catch (...) {
      // A root that throws is logged and the remaining roots still wake; the scene stays loaded.
      log::UnhandledCurrent();
    }
  }
  return scene;
}

// ---- destruction ----------------------------------------------------------------------

void SceneManager::QueueDestroy(Object& object) {
  if (object.destroyed_) return;
  std::vector<std::shared_ptr<Object>> tree;
  CollectTree(object, tree);
  // The whole subtree is marked at once, although only its top is queued and OnDestroy waits for
  // FlushDestroyed. Queueing the same object twice does no harm, as the flush drops the repeat.
  for (const auto& member : tree) member->destroyPending_ = true;
  destroyQueue_.push_back(object.weak_from_this());
}

void SceneManager::FlushDestroyed() {
  // OnDestroy may destroy further objects; those are flushed in the next round.
  while (!destroyQueue_.empty()) {
    // Taking the queue out leaves an empty one for whatever OnDestroy adds, so the batch does not
    // change while it is being processed.
    auto batch = std::exchange(destroyQueue_, {});
    std::vector<std::shared_ptr<Object>> tops;
    std::vector<std::shared_ptr<Object>> all;
    for (const auto& queued : batch) {
      // Look it up again: it may have been freed or destroyed with its parent meanwhile.
      auto object = queued.lock();
      if (!object || object->destroyed_) continue;
      // Already collected through an ancestor queued earlier, so it is not a top of its own and
      // stays attached to its parent.
      if (std::find(all.begin(), all.end(), object) != all.end()) continue;
      CollectTree(*object, all);
      tops.push_back(object);
    }
    // A child collected before its parent appears twice; keep the first, children first.
    std::unordered_set<Object*> seen;
    // If a child is queued before its parent, the list reads child, child, parent and becomes
    // child, parent.
    std::erase_if(all, [&](const std::shared_ptr<Object>& object) { return !seen.insert(object.get()).second; });
    DestroyObjects(all);
    // Detaching comes after OnDestroy, which therefore still finds the object in its tree. The
    // scene pointers are cleared last because Detach needs them to find the root list.
    for (const auto& object : tops) Detach(*object);
    for (const auto& object : all) object->scene_ = nullptr;
  }
}

// The pointer is taken by value, which keeps the scene alive after its entry in loaded_ is erased.
void SceneManager::DestroyScene(std::shared_ptr<Scene> scene) {
  std::erase(loaded_, scene);
  TreeChanges::Mark();
  // Cleared before OnDestroy runs, so handles to this scene are already invalid there.
  scene->loaded_ = false;
  // The next call of PersistentScene then makes a new one.
  if (persistent_ == scene) persistent_.reset();
  std::vector<std::shared_ptr<Object>> objects;
  auto roots = scene->roots_;
  for (const auto& root : roots) CollectTree(*root, objects);
  DestroyObjects(objects);
  // OnDestroy may have moved an object to another scene, whose pointer must stay.
  for (const auto& object : objects)
    if (object->scene_ == scene.get()) object->scene_ = nullptr;
  // Drops the scene's ownership of its roots; objects that nothing else holds are freed.
  scene->roots_.clear();
}

void SceneManager::DestroyAll() {
  FlushDestroyed();
  pending_.clear();
  // OnDestroy may make new objects (and so a new scene); a few rounds take those too.
  for (int round = 0; round < 4 && !loaded_.empty(); ++round) {
    auto scenes = loaded_;
    // Newest first, over a copy, since each call erases from loaded_.
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) DestroyScene(*it);
    FlushDestroyed();
  }
  if (!loaded_.empty()) log::Warning("Scenes kept being created while the engine shut down; dropping them");
  loaded_.clear();
  persistent_.reset();
  destroyQueue_.clear();
}

// Works in two passes: OnDestroy runs for the whole list before anything in it is marked, so a
// component can still use the others while it cleans up.
void SceneManager::DestroyObjects(const std::vector<std::shared_ptr<Object>>& objects) {
  for (const auto& object : objects) {
    // Copied because OnDestroy may change the object's component list.
    auto components = object->components_;
    for (const auto& component : components) {
      // A component that never woke gets no OnDestroy, which is why a failed activation can use
      // this method too.
      if (!component->awoken_ || component->destroyed_) continue;
      try {
        component->OnDestroy();
      } catch (...) {
        log::UnhandledCurrent();
      }
    }
  }
  for (const auto& object : objects) {
    auto components = object->components_;
    for (const auto& component : components) {
      // From here on, listeners made by MethodListener throw MissingObject instead of calling the
      // component.
      component->destroyed_ = true;
      component->StopRoutines();
      // Listeners it never removed must not call into a destroyed component.
      component->DisconnectAll();
    }
    object->destroyed_ = true;
    object->destroyPending_ = false;
  }
  if (!objects.empty()) TreeChanges::Mark();
}

// Appends children before their parent: an object A with children B and C gives B, C, A. This is
// the order in which OnDestroy is called.
void SceneManager::CollectTree(Object& object, std::vector<std::shared_ptr<Object>>& out) {
  auto children = object.children_;
  for (const auto& child : children) CollectTree(*child, out);
  out.push_back(object.shared_from_this());
}

void SceneManager::SetSceneOfTree(Object& object, Scene* scene) {
  object.scene_ = scene;
  for (const auto& child : object.children_) SetSceneOfTree(*child, scene);
}

void SceneManager::Detach(Object& object) {
  // The list entry erased below may be the last owner, so the object is held until the method
  // ends.
  auto keep = object.shared_from_this();
  TreeChanges::Mark();
  // An object with a parent is listed there and not among the scene's roots, so just one of the
  // two lists needs changing.
  if (Object* parent = object.parent_) {
    std::erase(parent->children_, keep);
    object.parent_ = nullptr;
    // Runs after the parent is cleared, since the active state in the hierarchy depends on the
    // parent.
    object.RefreshActiveInHierarchy();
  } else if (Scene* scene = object.scene_) {
    std::erase(scene->roots_, keep);
  }
}

void SceneManager::MoveToPersistent(Object& root) {
  // The whole tree moves, starting from its topmost object, even when a child is passed in.
  Object* top = &root;
  while (top->parent_) top = top->parent_;
  if (top->destroyed_ || !top->scene_) return;
  Scene& target = PersistentScene();
  if (top->scene_ == &target) return;
  // Keeps the object alive between leaving the old root list and joining the new one.
  auto keep = top->shared_from_this();
  std::erase(top->scene_->roots_, keep);
  target.roots_.push_back(keep);
  TreeChanges::Mark();
  SetSceneOfTree(*top, &target);
}

// ---- free functions -------------------------------------------------------------------

namespace SceneLoader {

// These functions forward to the scene manager of the current engine.
std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  return Engine::Current().Scenes().LoadSceneAsync(name, mode);
}

std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name) {
  return Engine::Current().Scenes().UnloadSceneAsync(name);
}

SceneHandle GetSceneByName(std::string_view name) { return Engine::Current().Scenes().GetSceneByName(name); }

}  // namespace SceneLoader

}  // namespace platform
