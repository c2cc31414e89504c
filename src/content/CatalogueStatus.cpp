/*
 * Keeps the header's label in step with the catalogue source: Start subscribes and draws once,
 * each Changed event draws again, and OnDestroy unsubscribes.
 */
#include "content/CatalogueStatus.h"

#include "content/CatalogueSource.h"
#include "platform/core/Object.h"

void CatalogueStatus::DescribeFields(platform::FieldList<CatalogueStatus>& fields) {
  fields.Field("_offlineLabel", &CatalogueStatus::_offlineLabel);
}

void CatalogueStatus::Start() {
  source_ = CatalogueSource::Current();
  if (source_) {
    source_->Changed.AddListener(this, &CatalogueStatus::Show);
    source_->RefreshSoon();
  }
  Show();
}

void CatalogueStatus::OnDestroy() {
  // The source may have ended first when the app shuts down.
  if (source_ && CatalogueSource::Current() == source_) source_->Changed.RemoveListener(this, &CatalogueStatus::Show);
  source_ = nullptr;
}

void CatalogueStatus::Show() {
  // The pointer is compared with Current() before it is dereferenced, so a source that ended after
  // Start counts as not offline.
  const bool offline = source_ && CatalogueSource::Current() == source_ && source_->ShowsOfflineLabel();
  if (_offlineLabel->GetObject().ActiveSelf() != offline) _offlineLabel->GetObject().SetActive(offline);
}
