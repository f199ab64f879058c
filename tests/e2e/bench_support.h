// What the bench cases share: the clock, the full pad and the figures' forms.
#pragma once

#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

double NowMs();
double Median(std::vector<double> v);
// "1.2 / 3.4 / 5.6": the least, the median and the most of `v`.
std::string MinMedianMax(const std::vector<double>& v, int decimals = 1);
// 50 notes of numbered lines of words, each a full 32 KB note with a title line.
PadImage FullPad();

}  // namespace e2e
