/*
 * Edits a copy of the device settings through a form whose lists depend on one another. `Run`
 * fills the adapter list alone; the selection this makes reaches `DeviceSettingsDialogProc`, whose
 * handlers store a choice and fill the next lists. The cascade goes from adapter to device to
 * window mode to display format, and from there to the resolutions and rates on one side and the
 * back buffer, depth and multisample lists on the other. Handlers read earlier choices from
 * `settings_`, so a choice has to be stored before a list that depends on it is filled.
 */
#include "app/settings_dialog.h"

#include <numeric>

#include "app/setting_names.h"
#include "core/strings.h"
#include "platform/window/dialogs.h"
#include "platform/window/form.h"

namespace kq {
namespace {

using platform::DeviceType;
using platform::DisplayMode;
using platform::ListItem;
using platform::MultisampleType;
using platform::PixelFormat;

constexpr int kFontPoints = 9;
// The font height multiplies before it divides, because integer division first would lose the
// fraction. At 96 dots per inch, -9 * 96 / 72 gives -12. By the Windows convention a negative
// height measures the characters without their internal leading.
constexpr int kPointsPerInch = 72;

platform::FormDesc DescribeDialog(const platform::Window* owner) {
  constexpr auto kRadio = platform::ControlKind::RadioButton;
  return {.owner = owner,
          .caption = "解像度変更",
          .font = {.face = "ＭＳ 明朝",
                   .height = -kFontPoints * platform::kDotsPerInch / kPointsPerInch,
                   .fixedPitch = true},
          .groups = {{"デバイス選択", {{kAdapterList, "アダプタ"}, {kDeviceList, "デバイス"}}},
                     {"画面モード",
                      {{kWindowedButton, "Windowモード", kRadio},
                       {kFullscreenButton, "フルスクリーンモード", kRadio},
                       {kAdapterFormatList, "画面の形式"},
                       {kResolutionList, "解像度"},
                       {kRefreshRateList, "リフレッシュレート"}}},
                     {"デバイス設定",
                      {{kBackBufferFormatList, "バックバッファの形式"},
                       {kDepthStencilList, "深度・ステンシルの形式"},
                       {kMultisampleTypeList, "マルチサンプルの種類"},
                       {kMultisampleQualityList, "マルチサンプルの品質"},
                       {kVertexProcessingList, "頂点処理"},
                       {kPresentIntervalList, "表示間隔"}}}},
          .okLabel = "決定",
          .cancelLabel = "中止"};
}

// A resolution as the value of a list item.
constexpr int kSizeRadix = 65536;
// Height goes above the low 16 bits and width into them, so one number identifies a size: 1024 by
// 768 is 768 * 65536 + 1024 = 50332672. The width must stay within 0 to 65535 to come back intact.
// Widening the height first keeps the product out of `int` overflow.
int64_t Packed(platform::Size size) { return int64_t{size.height} * kSizeRadix + size.width; }
platform::Size Unpacked(int64_t value) {
  return {static_cast<int>(value % kSizeRadix), static_cast<int>(value / kSizeRadix)};
}

std::string ResolutionName(int64_t packed) {
  return StringPrintf("%d by %d", Unpacked(packed).width, Unpacked(packed).height);
}

// The settings point at adapters, devices and combos inside the enumeration, so the enumeration
// must outlive the dialog and its vectors must not be changed meanwhile. The form's callback
// captures `this`, which ties the object to the place where it was built.
class DeviceSettingsDialog {
 public:
  DeviceSettingsDialog(const platform::Window* owner, const DeviceEnumeration& enumeration,
                       const DeviceSettings& settings)
      : enumeration_(enumeration),
        settings_(settings),
        form_(DescribeDialog(owner), [this](int control) { DeviceSettingsDialogProc(control); }) {}

  std::optional<DeviceSettings> Run() {
    std::vector<ListItem> adapters;
    for (const AdapterEntry& adapter : enumeration_.adapters) {
      // The item's value is the adapter's index, read from the list's size before the push;
      // `SelectedAdapter` turns it back into an entry.
      adapters.push_back({adapter.description, std::ssize(adapters)});
    }
    // The pointer difference is the current adapter's index, which holds only while `adapter`
    // points into this very vector. This fill starts the cascade, so the other lists are filled
    // before the form runs.
    form_.Fill(kAdapterList, adapters, Half().adapter - enumeration_.adapters.data());
    return platform::CurrentDialogs().RunForm(form_) ? std::optional(settings_) : std::nullopt;
  }

 private:
  DeviceChoice& Half() { return settings_.Current(); }

  template <class Value>
  Value Selected(int list) const {
    // A list with nothing selected reads as 0, cast to the value's type. Handlers that must tell
    // the two apart ask the form directly, as `SelectedAdapter` does.
    return static_cast<Value>(form_.SelectedValue(list).value_or(0));
  }

  // The lists are filled from the enumeration, so what they select is one of its entries. A list that is left
  // empty selects nothing, and the lists below it then keep what they showed.
  const AdapterEntry* SelectedAdapter() const {
    const std::optional<int64_t> index = form_.SelectedValue(kAdapterList);
    if (!index || *index < 0 || *index >= std::ssize(enumeration_.adapters)) return nullptr;
    return &enumeration_.adapters[static_cast<size_t>(*index)];
  }

  const DeviceEntry* SelectedDevice() const {
    const AdapterEntry* adapter = SelectedAdapter();
    const std::optional<int64_t> type = form_.SelectedValue(kDeviceList);
    if (!adapter || !type) return nullptr;
    // The device list carries device types, not indices, so the entry is searched for among the
    // selected adapter's devices. A type which that adapter lacks gives null.
    const auto device = std::ranges::find(adapter->devices, static_cast<DeviceType>(*type),
                                          [](const DeviceEntry& entry) { return entry.id.type; });
    return device == adapter->devices.end() ? nullptr : &*device;
  }

  template <class Value, class Namer>
  void Offer(int list, const std::vector<Value>& values, Namer name, Value current) {
    std::vector<ListItem> items;
    items.reserve(values.size());
    // The value travels through the form as an integer, and `Selected` casts it back to the same
    // type. `Value` therefore has to survive that round trip.
    for (const Value value : values) items.push_back({name(value), static_cast<int64_t>(value)});
    // The current setting is passed along as the wanted selection, so that a refill can keep the
    // user's earlier choice where the new list still has it.
    form_.Fill(list, items, static_cast<int64_t>(current));
  }

  // Filling a list selects an item, and so comes back here for the lists further down.
  void DeviceSettingsDialogProc(int control) {
    switch (control) {
      // The adapter and device are not stored at this point. `UpdateMode` stores both together,
      // once the window mode is known.
      case kAdapterList: return ListDevices();
      case kDeviceList: return OfferModes();
      case kWindowedButton:
      case kFullscreenButton: return UpdateMode();
      case kAdapterFormatList:
        // The format comes first because both lists filled next are filtered by it: the
        // resolutions through `ModesOfChosenFormat`, the back buffers through `SuitsChosenMode`.
        Half().displayMode.format = Selected<PixelFormat>(control);
        ListResolutions();
        return ListBackBufferFormats();
      case kResolutionList:
        // `ListRefreshRates` compares modes with this size, so it must be stored before the call.
        Half().displayMode.size = Unpacked(Selected<int64_t>(control));
        return ListRefreshRates();
      case kRefreshRateList: Half().displayMode.refreshRate = Selected<int>(control); return;
      // A back buffer format is not stored by itself; it picks the combo that holds it.
      case kBackBufferFormatList: return ChooseCombo();
      case kDepthStencilList:
        Half().depthStencilFormat = Selected<PixelFormat>(control);
        return ListMultisampleTypes();
      case kMultisampleTypeList:
        Half().multisampleType = Selected<MultisampleType>(control);
        return ListQualities();
      case kMultisampleQualityList: Half().multisampleQuality = Selected<int>(control); return;
      case kVertexProcessingList: Half().vertexProcessing = Selected<VertexProcessing>(control); return;
      case kPresentIntervalList:
        Half().presentInterval = Selected<platform::PresentInterval>(control);
        return;
      default: return;
    }
  }

  void ListDevices() {
    const AdapterEntry* adapter = SelectedAdapter();
    if (!adapter) return;
    std::vector<DeviceType> types;
    for (const DeviceEntry& device : adapter->devices) types.push_back(device.id.type);
    // Reads the type of the device in the settings, so the settings passed to the dialog must
    // already name one.
    Offer(kDeviceList, types, DeviceTypeName, Half().device->id.type);
  }

  void OfferModes() {
    const DeviceEntry* device = SelectedDevice();
    if (!device) return;
    const ArrayList<DeviceFormatCombo>& combos = device->combos;
    const bool windowed = std::ranges::any_of(combos, &DeviceFormatCombo::windowed);
    // Full screen is on offer when at least one combo is not windowed. For an empty list `all_of`
    // is true, so both buttons end up disabled.
    const bool fullscreen = !std::ranges::all_of(combos, &DeviceFormatCombo::windowed);
    form_.Enable(kWindowedButton, windowed);
    form_.Enable(kFullscreenButton, fullscreen);
    // Keeps the present mode if the device has it and otherwise takes the other one. With full
    // screen set but only windowed combos, `fullscreen` is false and the window button is checked.
    form_.Check(windowed && (settings_.windowed || !fullscreen) ? kWindowedButton : kFullscreenButton);
  }

  void UpdateMode() {
    const DeviceEntry* device = SelectedDevice();
    if (!device) return;
    // The flag is set before `Half()` is used, so that the adapter and device below land in the
    // settings of the new mode.
    settings_.windowed = form_.IsChecked(kWindowedButton);
    Half().adapter = SelectedAdapter();
    Half().device = device;
    // A window runs in the desktop's mode, so these lists only show it and cannot be changed.
    for (const int list : {kAdapterFormatList, kResolutionList, kRefreshRateList}) {
      form_.Enable(list, !settings_.windowed);
    }
    std::vector<PixelFormat> formats;
    if (settings_.windowed) {
      formats = {Half().displayMode.format};
    } else {
      for (const DeviceFormatCombo& combo : Half().device->combos) {
        // A format is added once for each full-screen combo that has it; repeats go on to the form
        // as they are.
        if (!combo.windowed) formats.push_back(combo.adapterFormat);
      }
    }
    Offer(kAdapterFormatList, formats, SurfaceFormatName, Half().displayMode.format);
  }

  // A window has no choice but the desktop's mode.
  std::vector<DisplayMode> ModesOfChosenFormat() {
    if (settings_.windowed) return {Half().displayMode};
    // This is a copy, so the erasing below leaves the enumeration untouched.
    std::vector<DisplayMode> modes = Half().adapter->displayModes;
    std::erase_if(modes, [&](const DisplayMode& mode) { return mode.format != Half().displayMode.format; });
    return modes;
  }

  void ListResolutions() {
    std::vector<int64_t> sizes;
    for (const DisplayMode& mode : ModesOfChosenFormat()) sizes.push_back(Packed(mode.size));
    Offer(kResolutionList, sizes, ResolutionName, Packed(Half().displayMode.size));
  }

  void ListRefreshRates() {
    std::vector<int> rates;
    for (const DisplayMode& mode : ModesOfChosenFormat()) {
      // Rates belong to one size: with 800 by 600 chosen, the rates of 1024 by 768 are left out.
      if (mode.size == Half().displayMode.size) rates.push_back(mode.refreshRate);
    }
    Offer(kRefreshRateList, rates, RefreshRateName, Half().displayMode.refreshRate);
  }

  // Both conditions matter, since the same adapter format can occur in a windowed and in a
  // full-screen combo.
  bool SuitsChosenMode(const DeviceFormatCombo& combo) {
    return combo.windowed == settings_.windowed && combo.adapterFormat == Half().displayMode.format;
  }

  void ListBackBufferFormats() {
    std::vector<PixelFormat> formats;
    for (const DeviceFormatCombo& combo : Half().device->combos) {
      if (SuitsChosenMode(combo)) formats.push_back(combo.backBufferFormat);
    }
    // Without a format, the lists below still describe the device that was selected before.
    for (const int control : {kDepthStencilList, kMultisampleTypeList, kMultisampleQualityList,
                              kVertexProcessingList, kPresentIntervalList}) {
      form_.Enable(control, !formats.empty());
    }
    // Without a back buffer format there is no combo to accept, so the dialog can then only be
    // cancelled.
    form_.Enable(platform::kOkButton, !formats.empty());
    // The combo may still be that of the device chosen before. Only its format is used, as the
    // wanted selection; `ChooseCombo` then replaces the pointer.
    Offer(kBackBufferFormatList, formats, SurfaceFormatName,
          Half().combo ? Half().combo->backBufferFormat : PixelFormat::Unknown);
  }

  void ChooseCombo() {
    const auto format = Selected<PixelFormat>(kBackBufferFormatList);
    const auto found = std::ranges::find_if(Half().device->combos, [&](const auto& candidate) {
      return SuitsChosenMode(candidate) && candidate.backBufferFormat == format;
    });
    // Nothing matches when the list is empty, for instance; the previous combo and the lists below
    // then stay as they are.
    if (found == Half().device->combos.end()) return;
    const DeviceFormatCombo& combo = *found;
    // Must be stored before the lists are filled: the depth list's selection runs
    // `ListMultisampleTypes`, which reads the combo from the settings.
    Half().combo = &combo;
    if (enumeration_.usesDepthBuffer) {
      Offer(kDepthStencilList, combo.depthStencilFormats, SurfaceFormatName, Half().depthStencilFormat);
    } else {
      form_.Enable(kDepthStencilList, false);
      // The single item carries the present format as its value, so the handler stores back what
      // was there and still goes on to fill the multisample lists.
      form_.Fill(kDepthStencilList, {{"(not used)", static_cast<int64_t>(Half().depthStencilFormat)}}, 0);
    }
    Offer(kVertexProcessingList, combo.vertexProcessingTypes, VertexProcessingName, Half().vertexProcessing);
    Offer(kPresentIntervalList, combo.presentIntervals, PresentIntervalName, Half().presentInterval);
  }

  void ListMultisampleTypes() {
    if (!Half().combo) return;
    std::vector<MultisampleType> types = Half().combo->multisampleTypes;
    // A conflict is a pair of depth format and multisample type that do not work together. If
    // {D16, 4 samples} is listed, choosing D16 drops the 4 and choosing D24S8 keeps it. The
    // erasing works on a copy, as the next depth format may allow the type again.
    std::erase_if(types, [&](MultisampleType type) {
      return ListContains(Half().combo->conflicts, {Half().depthStencilFormat, type});
    });
    Offer(kMultisampleTypeList, types, MultisampleTypeName, Half().multisampleType);
  }

  void ListQualities() {
    if (!Half().combo) return;
    const ArrayList<MultisampleType>& types = Half().combo->multisampleTypes;
    // The qualities run parallel to the combo's full list of types, so the index is sought there
    // and not in the filtered list on screen. A type that is not found yields the list's length,
    // which the next check catches when both lists are equally long.
    const auto index = std::ranges::find(types, Half().multisampleType) - types.begin();
    if (index >= std::ssize(Half().combo->multisampleQualities)) return;
    // The entry is the number of levels, not the highest one: 3 makes three elements, which `iota`
    // numbers 0, 1 and 2.
    std::vector<int> levels(Half().combo->multisampleQualities[index]);
    std::iota(levels.begin(), levels.end(), 0);
    const auto name = [](int level) { return std::to_string(level); };
    Offer(kMultisampleQualityList, levels, name, Half().multisampleQuality);
  }

  const DeviceEnumeration& enumeration_;
  // A copy, so cancelling leaves the caller's settings as they were.
  DeviceSettings settings_;
  // Declared last because members are built in this order, and the form's callback uses the two
  // above.
  platform::Form form_;
};

}  // namespace

std::optional<DeviceSettings> ShowDeviceSettingsDialog(const platform::Window* owner,
                                                       const DeviceEnumeration& enumeration,
                                                       const DeviceSettings& settings) {
  return DeviceSettingsDialog(owner, enumeration, settings).Run();
}

}  // namespace kq
