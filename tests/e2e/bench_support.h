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
// QM_BENCH_ROUNDS, at least 3; 9 where it is not set.
int BenchRounds();
// The exe QM_BENCH_BASELINE names, copied into a folder of its own in `dir` with its own copy
// of the padfile `pad`; both left empty where no baseline is set.
void PutBaseline(const std::string& dir, const std::string& pad, std::string* exe, std::string* exePad);

}  // namespace e2e
