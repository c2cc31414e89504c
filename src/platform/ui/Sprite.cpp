/*
 * Pairs a picture with a pixels-per-unit and turns scene values into such sprites. A sprite either
 * holds its picture from construction or names a file, whose pixels the shared PictureCache
 * supplies under key_. Scene values pass CheckForm before SourceOf takes them apart; the check
 * then decodes, loads or probes the file, and the read asks the cache for the sprite. A
 * PictureError on the way becomes a failure of the field. mutex_ guards picture_ while it can
 * still change, and the size sits in atomics so that it is read without that lock.
 */
#include "platform/ui/Sprite.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/PictureDecoder.h"

namespace platform {

// picture_ is declared before the sizes, so they read the member and not the emptied parameter.
// Their null tests let construction get as far as the throw in the body. file_ stays empty, which
// is what makes IsDeferred answer false.
Sprite::Sprite(std::shared_ptr<const Picture> picture, float pixelsPerUnit, std::string assetPath)
    : picture_(std::move(picture)),
      width_(picture_ ? picture_->Width() : 0),
      height_(picture_ ? picture_->Height() : 0),
      sizePending_(false),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit),
      assetPath_(std::move(assetPath)) {
  if (!picture_) throw std::invalid_argument("a sprite needs a picture");
}

// key_ is made from the member file_, which is declared before it and so already holds the moved
// path.
Sprite::Sprite(std::filesystem::path file, int width, int height, float pixelsPerUnit, std::string assetPath,
               bool sizeWhenFetched)
    : file_(std::move(file)),
      key_(PictureCache::Key(file_)),
      width_(width),
      height_(height),
      sizePending_(sizeWhenFetched),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit),
      assetPath_(std::move(assetPath)) {
  // Holds for a placeholder size too, so Width and Height are above zero even before a served
  // picture arrives.
  if (width_ <= 0 || height_ <= 0)
    throw std::invalid_argument("a sprite of " + file_.string() + " needs a size above zero");
}

void Sprite::LearnSize() const noexcept {
  if (!sizePending_.load(std::memory_order_acquire)) return;
  std::optional<render::PictureSize> size;
  try {
    size = PictureCache::Global().ServedSize(key_);
  } catch (...) {
    return;  // the cache could not be asked (no memory): the placeholder size stays for now
  }
  // Without a usable size the flag stays set, and the next call of Width or Height asks the cache
  // again.
  if (!size || size->width <= 0 || size->height <= 0) return;
  width_.store(size->width);
  height_.store(size->height);
  // Cleared last, with release order: a thread that loads false with acquire above also sees both
  // sizes stored.
  sizePending_.store(false, std::memory_order_release);
}

int Sprite::Width() const noexcept {
  LearnSize();
  return width_.load();
}

int Sprite::Height() const noexcept {
  LearnSize();
  return height_.load();
}

SpriteBounds Sprite::Bounds() const {
  // 200 x 50 pixels at 100 per unit give a box of 2 x 0.5 x 0. The divisor is above zero because
  // both constructors replace other values by the default.
  return {{0, 0, 0},
          {static_cast<float>(Width()) / pixelsPerUnit_, static_cast<float>(Height()) / pixelsPerUnit_, 0}};
}

const std::shared_ptr<const Picture>& Sprite::GetPicture() const {
  // Held through the load, so threads that ask at once wait for one decode instead of each
  // starting their own.
  std::lock_guard lock(mutex_);
  // Set once and never changed after, so the reference handed out stays valid.
  if (!picture_) {
    try {
      picture_ = PictureCache::Global().Load(file_);
    } catch (const std::exception& error) {
      log::Error(std::string("A picture shows as nothing: ") + error.what());
      // The failure is kept like a picture: later calls neither read the file nor log again, and
      // PictureToDraw hands out this one too. Width and Height keep their own values.
      picture_ = Picture::Solid(1, 1, 0, 0, 0, 0);
    }
  }
  return picture_;
}

// True from the start for a sprite made from a picture. A deferred one turns true in GetPicture,
// even when the file failed to load.
bool Sprite::HasPixels() const {
  std::lock_guard lock(mutex_);
  return picture_ != nullptr;
}

int Sprite::ShrinkFor(float width, float height) const noexcept {
  // Not a number or no size: nothing is drawn, any size does.
  if (!(width > 0) || !(height > 0)) return render::kMaxPictureShrink;
  // Rounded up, so a part of a pixel needs a whole one.
  const double needW = std::ceil(static_cast<double>(width));
  const double needH = std::ceil(static_cast<double>(height));
  // Asked once: a served picture's size is looked up in the cache.
  const int pictureW = Width();
  const int pictureH = Height();
  // Tries the most halvings first and takes the first that covers both sides. An 800 x 400 picture
  // drawn over 150 x 100 fails at 3 (100 wide) and passes at 2 (200 x 100). A picture smaller than
  // the area ends at 0, its full size.
  for (int shrink = render::kMaxPictureShrink; shrink > 0; --shrink)
    if (render::ShrunkSide(pictureW, shrink) >= needW && render::ShrunkSide(pictureH, shrink) >= needH) return shrink;
  return 0;
}

std::shared_ptr<const Picture> Sprite::PictureToDraw(float width, float height, bool* pending) const {
  if (pending) *pending = false;
  // No lock is needed here: without a file, picture_ is set in the constructor and GetPicture
  // never replaces it.
  if (!IsDeferred()) return picture_;
  {
    // The lock ends with this block, so it is not held during the cache request. A picture kept by
    // GetPicture is used at full size, whatever size is drawn.
    std::lock_guard lock(mutex_);
    if (picture_) return picture_;
  }
  return PictureCache::Global().Request(key_, file_, ShrinkFor(width, height), pending);
}

std::shared_ptr<const Picture> Sprite::ReadyPicture() const {
  if (!IsDeferred()) return picture_;
  {
    std::lock_guard lock(mutex_);
    if (picture_) return picture_;
  }
  return PictureCache::Global().Peek(key_);
}

namespace {

struct SpriteSource {
  std::string path;
  float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
};

// Only called on checked values.
SpriteSource SourceOf(const SceneValue& value) {
  if (value.IsString()) return {value.AsString()};
  // Find is used without a null test, since CheckForm fails an object without a path.
  SpriteSource source{value.Find("path")->AsString()};
  if (const auto* ppu = value.Find("pixelsPerUnit")) source.pixelsPerUnit = static_cast<float>(ppu->AsNumber());
  return source;
}

// Checks what a picture value may hold; false for null (nothing more to check).
bool CheckForm(const SceneValue& value, FieldCheck& check) {
  if (value.IsNull()) return false;
  if (value.IsObject()) {
    for (const auto& [name, member] : value.AsObject()) {
      FieldCheck::Scope scope(check, name);
      if (name == "path") {
        if (!member.IsString()) check.Fail(std::string("expected a text, found ") + member.KindName());
      } else if (name == "pixelsPerUnit") {
        if (!member.IsNumber()) check.Fail(std::string("expected a number, found ") + member.KindName());
        // Refused here, although the Sprite constructors would turn such a value into the default.
        if (member.AsNumber() <= 0) check.Fail("pixelsPerUnit must be above 0");
      } else {
        check.Fail("unknown field");
      }
    }
    if (!value.Find("path")) check.Fail("a picture needs a \"path\"");
  } else if (!value.IsString()) {
    check.Fail(std::string("expected ") + FieldTraits<std::shared_ptr<Sprite>>::Kind() + ", found " + value.KindName());
  }
  return true;
}

// A validator decodes each picture on its own and lets it go: no cache fills with them.
void DecodeToValidate(const SceneValue& value, FieldCheck& check) {
  try {
    render::DecodePictureFile(PictureCache::ResolveAssetPath(check.AssetsRoot(), SourceOf(value).path));
  } catch (const PictureError& error) {
    check.Fail(error.what());
  }
}

// Reads the header only, for the size the read needs and a clear message.
void ProbeDeferred(const SceneValue& value, FieldCheck& check) {
  try {
    PictureCache::Global().SizeOf(PictureCache::ResolveAssetPath(check.AssetsRoot(), SourceOf(value).path));
  } catch (const PictureError& error) {
    check.Fail(error.what());
  }
}

std::shared_ptr<Sprite> ReadDeferred(const SceneValue& value, const FieldResolve& resolve) {
  try {
    SpriteSource source = SourceOf(value);
    return PictureCache::Global().DeferredSprite(resolve.AssetsRoot(), source.path, source.pixelsPerUnit);
  } catch (const PictureError& error) {
    resolve.Fail(error.what());
  }
  // Reached only if Fail returns; the field then holds no sprite.
  return nullptr;
}

}  // namespace

std::string FieldTraits<std::shared_ptr<Sprite>>::Kind() {
  return "a picture path, {\"path\": ..., \"pixelsPerUnit\": ...} or null";
}

void FieldTraits<std::shared_ptr<Sprite>>::Check(const SceneValue& value, FieldCheck& check) {
  if (!CheckForm(value, check)) return;
  if (check.OnlyValidates()) return DecodeToValidate(value, check);
  try {
    SpriteSource source = SourceOf(value);
    // Keep holds the loaded sprite for the check, so that Read, asking with the same path and
    // pixels-per-unit, need not decode again.
    check.Keep(PictureCache::Global().LoadSprite(check.AssetsRoot(), source.path, source.pixelsPerUnit));
  } catch (const PictureError& error) {
    check.Fail(error.what());
  }
}

void FieldTraits<std::shared_ptr<Sprite>>::Read(const SceneValue& value, std::shared_ptr<Sprite>& out,
                                                const FieldResolve& resolve) {
  if (value.IsNull()) {
    out = nullptr;
    return;
  }
  try {
    SpriteSource source = SourceOf(value);
    // If this throws, `out` keeps what it held before.
    out = PictureCache::Global().LoadSprite(resolve.AssetsRoot(), source.path, source.pixelsPerUnit);
  } catch (const PictureError& error) {
    resolve.Fail(error.what());
  }
}

std::string DeferredPicture::Kind() { return FieldTraits<std::shared_ptr<Sprite>>::Kind(); }

void DeferredPicture::Check(const SceneValue& value, FieldCheck& check) {
  if (!CheckForm(value, check)) return;
  if (check.OnlyValidates())
    DecodeToValidate(value, check);
  else
    ProbeDeferred(value, check);
}

void DeferredPicture::Read(const SceneValue& value, std::shared_ptr<Sprite>& out, const FieldResolve& resolve) {
  out = value.IsNull() ? nullptr : ReadDeferred(value, resolve);
}

std::string DeferredPictures::Kind() { return "a list of " + FieldTraits<std::shared_ptr<Sprite>>::Kind(); }

// A record's screenshots are many: even a validator reads only their headers.
void DeferredPictures::Check(const SceneValue& value, FieldCheck& check) {
  if (!value.IsArray()) check.Fail(std::string("expected a list, found ") + value.KindName());
  for (std::size_t i = 0; i < value.AsArray().size(); ++i) {
    FieldCheck::Scope scope(check, "[" + std::to_string(i) + "]");
    const SceneValue& item = value.AsArray()[i];
    // A null entry is allowed and has no file to probe.
    if (CheckForm(item, check)) ProbeDeferred(item, check);
  }
}

void DeferredPictures::Read(const SceneValue& value, std::vector<std::shared_ptr<Sprite>>& out,
                            const FieldResolve& resolve) {
  out.clear();
  out.reserve(value.AsArray().size());
  for (const SceneValue& item : value.AsArray()) {
    // Nulls keep their place, so positions in `out` match the authored list.
    out.push_back(item.IsNull() ? nullptr : ReadDeferred(item, resolve));
  }
}

}  // namespace platform
