#pragma once
// A small quasi-Newton minimiser: finite-difference gradients, a backtracking line search and the
// standard BFGS update of the inverse-Hessian approximation, in double precision.
#include <functional>
#include <span>
#include <vector>

class BFGS {
public:
    using Objective = std::function<double(std::span<const double>)>;

    // A fit that stalls (objective without a minimum, numerical noise) stops after this many steps.
    static constexpr int kMaxIterations = 1000;
    // A line search that finds no sufficient decrease after this many halvings stays where it is.
    static constexpr int kMaxHalvings = 100;

    // stepSizes holds one finite-difference step per parameter.
    BFGS(Objective targetFunction, std::vector<double> initialParameters, std::vector<double> stepSizes);

    // Moves the parameters downhill, each step found by a line search that starts from the step size the
    // previous search ended with (1 at first), until the objective changes by less than 0.000001 in a step, no step downhill is left, or
    // kMaxIterations steps have been taken, and returns them.
    std::vector<double> FindMinimum();
    // Steps taken by the last FindMinimum.
    int Iterations() const { return iterations_; }

    // Central difference of the objective along parameter `index`.
    double GetGradient(std::size_t index, std::span<const double> parameters) const;
    // The largest of alpha, alpha/2, alpha/4, ... whose step along `direction` passes the
    // sufficient-decrease test against prevObjectiveValue; 0 when none of kMaxHalvings does.
    double BacktrackingLineSearch(std::span<const double> parameters, std::span<const double> direction,
                                  std::span<const double> gradient, double prevObjectiveValue,
                                  double alpha) const;

private:
    std::vector<double> GradientAt(std::span<const double> parameters) const;
    std::vector<double> SearchDirection() const;
    void UpdateInverseHessian(std::span<const double> step, std::span<const double> gradientChange);

    Objective targetFunction_;
    std::vector<double> parameters_;
    std::vector<double> stepSizes_;
    std::vector<double> hessian_;  // n × n, row-major
    std::vector<double> gradient_;
    int iterations_ = 0;
};
