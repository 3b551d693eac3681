/*
 * Describes the shared state as tables that pair each member's name with its address, and hands
 * out the one SharedState an engine holds. Owners gathers the seven tables under their owner
 * names, so code that walks them can reach a value by owner and field name. A member left out of
 * its Fields list still works in C++ but is absent from the tables.
 */
#include "state/SharedState.h"

#include "platform/Engine.h"

namespace lexi {

// The entry's name is the member's own spelling, so renaming a member also renames its table
// entry.
#define LEXI_FIELD(f) FieldRef{#f, &f}
// The extra true marks the four word-list buffers of kBufferExamSize strings each, setting them
// apart from the small fields.
#define LEXI_BULKY(f) FieldRef{#f, &f, true}

FieldTable MenuScriptStatics::Fields() {
    return {LEXI_FIELD(SelStyle), LEXI_FIELD(SelDiff), LEXI_FIELD(SelFun), LEXI_FIELD(SelLevel), LEXI_FIELD(MaxLevel),
            LEXI_FIELD(RestartMode), LEXI_FIELD(ExamRunIndex), LEXI_FIELD(ExamRunMax), LEXI_FIELD(ExamSelIndex),
            LEXI_FIELD(ExamString), LEXI_FIELD(ExamZhString), LEXI_FIELD(ExamExampleString),
            LEXI_FIELD(ExamZhExampleString), LEXI_FIELD(BufferExamMax), LEXI_BULKY(BufferExamString),
            LEXI_BULKY(BufferExamZhString), LEXI_BULKY(BufferExamExampleString), LEXI_BULKY(BufferExamZhExampleString),
            LEXI_FIELD(RunStep), LEXI_FIELD(SelPage), LEXI_FIELD(SelThemes), LEXI_FIELD(InternetExistFlag),
            LEXI_FIELD(SelSoundFlag), LEXI_FIELD(SelPageMax)};
}

FieldTable PlayScriptStatics::Fields() {
    return {LEXI_FIELD(HintCount), LEXI_FIELD(ReshuffleCount), LEXI_FIELD(ExamString), LEXI_FIELD(PlayAudioIndex)};
}

FieldTable StartScriptStatics::Fields() {
    return {LEXI_FIELD(LangZhFlag), LEXI_FIELD(InterstitialShowFlag), LEXI_FIELD(InterstitialReloadFlag),
            LEXI_FIELD(BannerViewReloadFlag), LEXI_FIELD(BannerViewCloseFlag), LEXI_FIELD(AD_BANNER_ID),
            LEXI_FIELD(AD_INTER_ID)};
}

FieldTable MakeCubeStatics::Fields() {
    return {LEXI_FIELD(ReadyStartFlag), LEXI_FIELD(FinalFlag), LEXI_FIELD(SeledCount), LEXI_FIELD(CardDefAmount),
            LEXI_FIELD(CardAmount), LEXI_FIELD(CardEveryAmount), LEXI_FIELD(enPairAmounmt), LEXI_FIELD(RepTime),
            LEXI_FIELD(BusyTime), LEXI_FIELD(MastStartZoomVal), LEXI_FIELD(MastEndZoomVal), LEXI_FIELD(MastRotVal)};
}

FieldTable LevelScriptStatics::Fields() { return {LEXI_FIELD(RecordRunLevelMax)}; }

FieldTable CameraRigStatics::Fields() {
    return {LEXI_FIELD(RotXVal), LEXI_FIELD(RotYVal), LEXI_FIELD(closestDistance1)};
}

FieldTable UI_ScriptStatics::Fields() {
    return {LEXI_FIELD(UiTextLevelStr), LEXI_FIELD(UiTextTilesStr), LEXI_FIELD(UiTextTimeStr),
            LEXI_FIELD(UiTextBestStr), LEXI_FIELD(ProgressBarVal)};
}

#undef LEXI_FIELD
#undef LEXI_BULKY

// The tables refer to the members of this very object, so they must not be used after it is gone.
std::vector<std::pair<std::string, FieldTable>> SharedState::Owners() {
    return {{"MenuScript", MenuScript.Fields()},     {"PlayScript", PlayScript.Fields()},
            {"StartScript", StartScript.Fields()},   {"MakeCube", MakeCube.Fields()},
            {"LevelScript", LevelScript.Fields()},   {"CameraRig", CameraRig.Fields()},
            {"UI_Script", UI_Script.Fields()}};
}

// The first call on an engine without a SharedState provides a fresh one and later calls find it,
// so callers need no null check.
SharedState& Shared(Engine& engine) {
    if (auto* s = engine.Service<SharedState>()) return *s;
    return *engine.Provide(std::make_shared<SharedState>());
}

}  // namespace lexi
