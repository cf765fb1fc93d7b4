// The sound table: loading samples into slots, playing their copies in turn, releasing them.
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/audio.h"

#include <cstdlib>
#include <cstring>

SoundObject soundTable{};
int soundEnabled = 0;

namespace {

constexpr const char* LoadOp = "qeSound::LoadObject";

int LoadError(const char* message) {
    qeSystem::ShowError(LoadOp, message);
    return -1;
}

// Buffers left in a slot by a load that failed half-way are released before the slot is used
// again, so none is lost.
void ReleaseCopies(int slot) {
    for (int& buffer : soundTable.copies[slot]) {
        if (buffer != 0) {
            plat::ReleaseSoundBuffer(buffer);
            buffer = 0;
        }
    }
}

} // namespace

namespace qeSound {

int InitSound() {
    if (!plat::OpenSoundDevice()) {
        soundEnabled = 0;
        return 0;
    }
    for (auto& copies : soundTable.copies)
        std::memset(copies, 0, sizeof copies);
    soundEnabled = 1;
    return 1;
}

void ClearSoundTable() {
    for (int slot = 0; slot < SoundSlotCount; ++slot) {
        soundTable.used[slot] = 0;
        soundTable.name[slot][0] = '\0';
        soundTable.mixCount[slot] = 1;
        soundTable.currentCopy[slot] = 0;
    }
}

int LoadObject(const char* name, int mix) {
    if (!soundEnabled || qeSystem::EndAskedDuringStartUp())
        return -1;
    if (!name)
        name = "";
    if (mix < -SoundMaxMix || mix > SoundMaxMix)
        return LoadError("ミックス数が多過ぎます");
    // A sample without a copy could never sound: a mix count of 0 makes one copy.
    int count = mix == 0 ? 1 : std::abs(mix);

    int slot = 0;
    while (slot < SoundSlotCount && soundTable.used[slot])
        ++slot;
    if (slot == SoundSlotCount)
        return LoadError("オブジェクト数が多過ぎます");

    // A path that does not fit is not shortened into another file's name; it is not found.
    char path[ProgramPathSize];
    WaveFormatEx* format = nullptr;
    uint8_t* samples = nullptr;
    uint32_t formatSize = 0, sampleSize = 0;
    if (!qeSystem::ProgramFilePath(path, name) ||
        LoadWaveFile(path, &format, &formatSize, &samples, &sampleSize) != 0)
        return LoadError("WAVEリソースが見つかりません"); // the program carries no sample resources

    ReleaseCopies(slot);
    soundTable.mixCount[slot] = count;
    soundTable.currentCopy[slot] = 0;
    for (int copy = 0; copy < count; ++copy) {
        int buffer = plat::CreateSoundBuffer(format, samples, sampleSize);
        if (buffer == 0) {
            std::free(format);
            std::free(samples);
            return LoadError("サウンドバッファが生成できません");
        }
        soundTable.copies[slot][copy] = buffer;
    }
    soundTable.used[slot] = 1;
    std::free(format);
    std::free(samples);

    // Tested last: the sample is loaded and keeps its slot all the same.
    if (std::strlen(name) > size_t(SoundNameMax))
        return LoadError("ファイル名またはリソース名が長すぎます");
    std::memcpy(soundTable.name[slot], name, std::strlen(name) + 1);
    return slot;
}

void PlayObject(int handle, int copy) {
    if (!soundEnabled || copy != -1)
        return;
    if (handle < 0 || handle >= SoundSlotCount || !soundTable.used[handle])
        return;
    int& current = soundTable.currentCopy[handle];
    plat::PlaySoundBuffer(soundTable.copies[handle][current]);
    if (++current >= soundTable.mixCount[handle])
        current = 0;
}

void ReleaseSound() {
    if (!soundEnabled)
        return;
    for (int slot = 0; slot < SoundSlotCount; ++slot)
        ReleaseCopies(slot);
    plat::CloseSoundDevice();
    soundEnabled = 0;
}

} // namespace qeSound
