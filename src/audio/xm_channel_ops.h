#pragma once
// The steps row and tick processing share, one channel at a time.
#include "audio/xm_player.h"

const XmInstrument& channelInstrument(const XmModule& module, const XmChannel& channel);
const XmSample& lookUpSample(const XmModule& module, const XmChannel& channel);
// The cells of the current row, `channels` x cellBytes; an all-zero row
// where the order or row names nothing stored.
const std::uint8_t* currentRowCells(const XmModule& module);

void resetFromSample(XmChannel& channel, const XmSample& sample);
void rowVolumeCommand(XmChannel& channel, int v);
void tickVolumeColumn(XmChannel& channel, int v);

void stepVolumeEnvelope(XmChannel& channel, const XmInstrument& instrument);
void stepPanningEnvelope(XmChannel& channel, const XmInstrument& instrument);
void fadeAfterKeyOff(XmChannel& channel, const XmInstrument& instrument);

void vibratoStep(XmChannel& channel);
void advanceVibrato(XmChannel& channel);
void tonePortamentoStep(XmChannel& channel);
void autoVibratoStep(XmChannel& channel, const XmInstrument& instrument);

void processRowChannel(XmModule& module, int index, const std::uint8_t* cell);
void processTickChannel(XmModule& module, int index, const std::uint8_t* cell);
void updateVoice(const XmModule& module, int index, const XmSample& sample);
