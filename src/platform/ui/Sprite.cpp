#include "platform/ui/Sprite.h"

#include <stdexcept>

#include "platform/ui/PictureCache.h"

namespace platform {

Sprite::Sprite(std::shared_ptr<const Picture> picture, float pixelsPerUnit, std::string assetPath)
    : picture_(std::move(picture)),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit),
      assetPath_(std::move(assetPath)) {
  if (!picture_) throw std::invalid_argument("a sprite needs a picture");
}

SpriteBounds Sprite::Bounds() const {
  return {{0, 0, 0},
          {static_cast<float>(Width()) / pixelsPerUnit_, static_cast<float>(Height()) / pixelsPerUnit_, 0}};
}

namespace {

struct SpriteSource {
  std::string path;
  float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
};

// Only called on checked values.
SpriteSource SourceOf(const SceneValue& value) {
  if (value.IsString()) return {value.AsString()};
  SpriteSource source{value.Find("path")->AsString()};
  if (const auto* ppu = value.Find("pixelsPerUnit")) source.pixelsPerUnit = static_cast<float>(ppu->AsNumber());
  return source;
}

}  // namespace

std::string FieldTraits<std::shared_ptr<Sprite>>::Kind() {
  return "a picture path, {\"path\": ..., \"pixelsPerUnit\": ...} or null";
}

void FieldTraits<std::shared_ptr<Sprite>>::Check(const SceneValue& value, FieldCheck& check) {
  if (value.IsNull()) return;
  if (value.IsObject()) {
    for (const auto& [name, member] : value.AsObject()) {
      FieldCheck::Scope scope(check, name);
      if (name == "path") {
        if (!member.IsString()) check.Fail(std::string("expected a text, found ") + member.KindName());
      } else if (name == "pixelsPerUnit") {
        if (!member.IsNumber()) check.Fail(std::string("expected a number, found ") + member.KindName());
        if (member.AsNumber() <= 0) check.Fail("pixelsPerUnit must be above 0");
      } else {
        check.Fail("unknown field");
      }
    }
    if (!value.Find("path")) check.Fail("a picture needs a \"path\"");
  } else if (!value.IsString()) {
    check.Fail(std::string("expected ") + Kind() + ", found " + value.KindName());
  }
  try {
    SpriteSource source = SourceOf(value);
    PictureCache::Global().LoadSprite(check.AssetsRoot(), source.path, source.pixelsPerUnit);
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
    out = PictureCache::Global().LoadSprite(resolve.AssetsRoot(), source.path, source.pixelsPerUnit);
  } catch (const PictureError& error) {
    resolve.Fail(error.what());
  }
}

}  // namespace platform
