// The "Parameters" sheet's values: given to the pages, taken back on OK
// and on a page's Apply.

#include <algorithm>
#include <cmath>
#include <utility>

#include "field_viewer/control/ornavu_view_controller.h"

namespace kor {
namespace {

int Opacity(int value) {
  // Blend percentages are held to 0..100; for example, 150 becomes 100 and −5 becomes 0.
  return std::clamp(value, 0, 100);
}

// The members that a page and the settings share unchanged, visited in
// pairs (page member, settings member): filling copies one way, taking
// back the other.
template <typename Visit>
void PlaceLinks(Visit&& v) {
  // Each pair here is assigned in both directions, through Filling and through Taking. The window
  // ends, angles and translations are left out, because they are converted or only shown.
  v(&PlacePage::FlXSize, &ViewSettings::FlXSize);
  v(&PlacePage::FlYSize, &ViewSettings::FlYSize);
  v(&PlacePage::DrFlAxies, &ViewSettings::DrFlAxies);
  v(&PlacePage::ColorAxies, &ViewSettings::ColorAxies);
  v(&PlacePage::FontAxies, &ViewSettings::FontAxies);
  v(&PlacePage::SizeScaleX, &ViewSettings::SizeScaleX);
  v(&PlacePage::SizeScaleY, &ViewSettings::SizeScaleY);
  v(&PlacePage::Proportional, &ViewSettings::Proportional);
}

template <typename Visit>
void TopologyLinks(Visit&& v) {
  v(&TopologyPage::EpsColor, &ViewSettings::EpsColor);
  v(&TopologyPage::MetalColor, &ViewSettings::MetalColor);
  v(&TopologyPage::MagneticColor, &ViewSettings::MagneticColor);
  v(&TopologyPage::InputColor, &ViewSettings::InputColor);
  v(&TopologyPage::AbsorberColor, &ViewSettings::AbsorberColor);
  v(&TopologyPage::TopologyBlend, &ViewSettings::TopologyBlend);
  v(&TopologyPage::BoundaryEps, &ViewSettings::BoundaryEps);
  v(&TopologyPage::BoundaryInput, &ViewSettings::BoundaryInput);
  v(&TopologyPage::BoundaryMetal, &ViewSettings::BoundaryMetal);
  v(&TopologyPage::TopologyLine, &ViewSettings::TopologyLine);
  // The page's radio index, including −1 for none, is stored unchanged.
  v(&TopologyPage::Topology3D, &ViewSettings::Topology3D);
  v(&TopologyPage::TopologySurface, &ViewSettings::TopologySurface);
  v(&TopologyPage::BoundaryMagnetic, &ViewSettings::BoundaryMagnetic);
  v(&TopologyPage::BlockSizes, &ViewSettings::BlockSizes);
  v(&TopologyPage::LinkListSizes, &ViewSettings::LinkListSizes);
  v(&TopologyPage::BoundaryAbsorber, &ViewSettings::BoundaryAbsorber);
}

template <typename Visit>
void EpsLinks(Visit&& v) {
  v(&EpsPage::ColorZEps, &ViewSettings::ColorZEps);
  v(&EpsPage::Eps3D, &ViewSettings::Eps3D);
  v(&EpsPage::EpsBlend, &ViewSettings::EpsBlend);
  v(&EpsPage::EpsLine, &ViewSettings::EpsLine);
  v(&EpsPage::EpsSurface, &ViewSettings::EpsSurface);
  v(&EpsPage::EpsAutoZ, &ViewSettings::EpsAutoZ);
  // The eps range is copied as it stands; unlike Zmin and Zmax, it is never put in order.
  v(&EpsPage::EpsZmax, &ViewSettings::EpsZmax);
  v(&EpsPage::EpsZmin, &ViewSettings::EpsZmin);
  v(&EpsPage::EpsZScale, &ViewSettings::EpsZScale);
}

// Without Zmin and Zmax: OK and Apply take them back each their own way.
template <typename Visit>
void FieldLinks(Visit&& v) {
  v(&FieldPage::ColorZField, &ViewSettings::ColorZField);
  v(&FieldPage::Fl23D, &ViewSettings::Fl23D);
  v(&FieldPage::Blend, &ViewSettings::Blend);
  v(&FieldPage::DrFlLine, &ViewSettings::DrFlLine);
  v(&FieldPage::DrFlSurface, &ViewSettings::DrFlSurface);
  v(&FieldPage::FlZSize, &ViewSettings::FlZSize);
  v(&FieldPage::FieldZScale, &ViewSettings::FieldZScale);
  v(&FieldPage::ColorResolution, &ViewSettings::ColorResolution);
  v(&FieldPage::DrawFieldModulFlag, &ViewSettings::DrawFieldModulFlag);
}

template <typename Page>
auto Filling(Page& page, const ViewSettings& s) {
  // The lambda holds references only. It is used up inside the *Links call, while page and s still
  // exist.
  return [&page, &s](auto pageMember, auto viewMember) { page.*pageMember = s.*viewMember; };
}

template <typename Page>
auto Taking(const Page& page, ViewSettings& s) {
  return [&page, &s](auto pageMember, auto viewMember) { s.*viewMember = page.*pageMember; };
}

}  // namespace

void SetDefaultTopologyColors(TopologyPage& page) {
  // Sets only the five colours; the boundary flags and the blend are left as they were.
  page.EpsColor = 0xE6E600;
  page.MetalColor = 0xD2D2D2;
  page.MagneticColor = 0xC8E678;
  page.InputColor = 0xFF00FF;
  page.AbsorberColor = 0x6464C8;
}

SheetPages OrnavuViewController::FillPages() const {
  const ViewSettings& s = settings_;
  const double scale = doc_.GetLongUnitScale();
  SheetPages p;
  PlacePage& place = p.place;
  PlaceLinks(Filling(place, s));
  // The window in length units and absolute; angles and translations are
  // shown only.
  place.Xmin = (doc_.GetXmin() + s.Xmin) / scale;
  place.Xmax = (doc_.GetXmin() + s.Xmax) / scale;
  place.Ymin = (doc_.GetYmin() + s.Ymin) / scale;
  place.Ymax = (doc_.GetYmin() + s.Ymax) / scale;
  place.XAngle = s.XAngle;
  place.YAngle = s.YAngle;
  place.XTranslate = s.XTranslate;
  place.YTranslate = s.YTranslate;
  place.LongUnitName = doc_.GetLongUnitName();
  place.TimeUnitName = doc_.GetTimeUnitName();
  TopologyLinks(Filling(p.topology, s));
  EpsLinks(Filling(p.eps, s));
  FieldLinks(Filling(p.field, s));
  // The field range is shown as stored.
  p.field.Zmax = s.Zmax;
  p.field.Zmin = s.Zmin;
  return p;
}

void OrnavuViewController::TakePlace(const PlacePage& page) {
  ViewSettings& s = settings_;
  const double scale = doc_.GetLongUnitScale();
  PlaceLinks(Taking(page, s));
  // Reverses FillPages' conversion. With scale 0.001, a document Xmin of 1 and a page value of
  // 1500, s.Xmin becomes 0.5. Angles and translations are not taken back.
  s.Xmin = scale * page.Xmin - doc_.GetXmin();
  s.Xmax = scale * page.Xmax - doc_.GetXmin();
  s.Ymin = scale * page.Ymin - doc_.GetYmin();
  s.Ymax = scale * page.Ymax - doc_.GetYmin();
}

void OrnavuViewController::TakeTopology(const TopologyPage& page) {
  TopologyLinks(Taking(page, settings_));
  // Clamped after the copy, so an out-of-range page value never reaches the build.
  settings_.TopologyBlend = Opacity(settings_.TopologyBlend);
}

void OrnavuViewController::TakeEps(const EpsPage& page) {
  EpsLinks(Taking(page, settings_));
  settings_.EpsBlend = Opacity(settings_.EpsBlend);
}

void OrnavuViewController::TakeFieldExceptRange(const FieldPage& page) {
  FieldLinks(Taking(page, settings_));
  settings_.Blend = Opacity(settings_.Blend);
}

// OK takes all four pages, then rebuilds and redraws. Saving happens in EndSheet.
void OrnavuViewController::TakeSheet(const SheetPages& pages) {
  TakePlace(pages.place);
  TakeTopology(pages.topology);
  TakeEps(pages.eps);
  TakeFieldExceptRange(pages.field);
  settings_.Zmax = pages.field.Zmax;
  settings_.Zmin = pages.field.Zmin;
  // A reversed range is put in order: Zmax 1 with Zmin 5 becomes 5 and 1.
  if (settings_.Zmax < settings_.Zmin) std::swap(settings_.Zmax, settings_.Zmin);
  Rebuild();
  host_.Redraw();
}

void OrnavuViewController::EndSheet(int lastPage) {
  // Records the page the sheet ended on for its next run. Saving here also stores whatever OK took
  // back.
  settings_.PropertyPageNumber = lastPage;
  SaveSettings();
}

void OrnavuViewController::ApplyPlace(const PlacePage& page) {
  TakePlace(page);
  CommonEnding();
}

void OrnavuViewController::ApplyTopology(const TopologyPage& page) {
  TakeTopology(page);
  CommonEnding();
}

void OrnavuViewController::ApplyEps(const EpsPage& page) {
  TakeEps(page);
  CommonEnding();
}

void OrnavuViewController::ApplyField(const FieldPage& page) {
  // In modulus mode the range becomes symmetric; the mode is the view's
  // before the page's own flag is taken.
  if (settings_.DrawFieldModulFlag) {
    // With a page range of −3..2, the view gets −3..3.
    settings_.Zmax = std::max(std::fabs(page.Zmin), std::fabs(page.Zmax));
    settings_.Zmin = -settings_.Zmax;
  } else {
    settings_.Zmax = page.Zmax;
    settings_.Zmin = page.Zmin;
  }
  // The page's modulus flag is taken only here, after the range, so it governs the next Apply
  // rather than this one.
  TakeFieldExceptRange(page);
  CommonEnding();
}

}  // namespace kor
