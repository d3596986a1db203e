#include "geometry/BFGS.h"

#include <cmath>
#include <numeric>

namespace {

// A step that changes the objective by less than this ends the search.
constexpr double kTolerance = 0.000001;
// The sufficient-decrease factor of the line search.
constexpr double kSufficientDecrease = 0.0001;
// A step whose gradient change is (nearly) orthogonal to it carries no curvature information; updating
// from it would break the positive definiteness that keeps every direction a descent direction.
constexpr double kCurvatureTolerance = 1e-10;

double Dot(std::span<const double> a, std::span<const double> b) {
    return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
}

std::vector<double> Difference(std::span<const double> a, std::span<const double> b) {
    std::vector<double> result(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) result[i] = a[i] - b[i];
    return result;
}

}  // namespace

BFGS::BFGS(Objective targetFunction, std::vector<double> initialParameters, std::vector<double> stepSizes)
    : targetFunction_(std::move(targetFunction)),
      parameters_(std::move(initialParameters)),
      stepSizes_(std::move(stepSizes)) {}

std::vector<double> BFGS::FindMinimum() {
    const std::size_t n = parameters_.size();
    hessian_.assign(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i) hessian_[i * n + i] = 1.0;
    gradient_ = GradientAt(parameters_);
    double objective = targetFunction_(parameters_);
    // The step size carries over from one search to the next, so it can only shrink.
    double alpha = 1.0;
    iterations_ = 0;
    while (iterations_ < kMaxIterations) {
        const std::vector<double> direction = SearchDirection();
        alpha = BacktrackingLineSearch(parameters_, direction, gradient_, objective, alpha);
        if (alpha == 0.0) break;  // no step downhill is left
        const std::vector<double> previous = parameters_;
        for (std::size_t i = 0; i < n; ++i) parameters_[i] += alpha * direction[i];
        ++iterations_;
        const double newObjective = targetFunction_(parameters_);
        if (std::abs(newObjective - objective) < kTolerance) break;
        std::vector<double> newGradient = GradientAt(parameters_);
        UpdateInverseHessian(Difference(parameters_, previous), Difference(newGradient, gradient_));
        gradient_ = std::move(newGradient);
        objective = newObjective;
    }
    return parameters_;
}

double BFGS::GetGradient(std::size_t index, std::span<const double> parameters) const {
    std::vector<double> probe(parameters.begin(), parameters.end());
    const double h = stepSizes_[index];
    probe[index] = parameters[index] + h;
    const double above = targetFunction_(probe);
    probe[index] = parameters[index] - h;
    const double below = targetFunction_(probe);
    return (above - below) * 0.5 / h;
}

double BFGS::BacktrackingLineSearch(std::span<const double> parameters, std::span<const double> direction,
                                    std::span<const double> gradient, double prevObjectiveValue,
                                    double alpha) const {
    const double slope = Dot(gradient, direction);
    std::vector<double> trial(parameters.size());
    for (int halving = 0; halving < kMaxHalvings; ++halving, alpha *= 0.5) {
        for (std::size_t i = 0; i < trial.size(); ++i) trial[i] = parameters[i] + alpha * direction[i];
        if (targetFunction_(trial) <= prevObjectiveValue + kSufficientDecrease * alpha * slope) return alpha;
    }
    return 0.0;
}

std::vector<double> BFGS::GradientAt(std::span<const double> parameters) const {
    std::vector<double> gradient(parameters.size());
    for (std::size_t i = 0; i < gradient.size(); ++i) gradient[i] = GetGradient(i, parameters);
    return gradient;
}

std::vector<double> BFGS::SearchDirection() const {
    const std::size_t n = gradient_.size();
    std::vector<double> direction(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) direction[i] -= hessian_[i * n + j] * gradient_[j];
    }
    return direction;
}

// The standard BFGS inverse update H' = (I - ρ s yᵀ) H (I - ρ y sᵀ) + ρ s sᵀ with ρ = 1 / (yᵀ s),
// expanded so that it needs only H y.
void BFGS::UpdateInverseHessian(std::span<const double> step, std::span<const double> gradientChange) {
    const double curvature = Dot(gradientChange, step);
    const double scale = std::sqrt(Dot(step, step) * Dot(gradientChange, gradientChange));
    if (!(curvature > kCurvatureTolerance * scale)) return;
    const std::size_t n = step.size();
    const double rho = 1.0 / curvature;
    std::vector<double> hy(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) hy[i] += hessian_[i * n + j] * gradientChange[j];
    }
    const double stepWeight = rho + rho * rho * Dot(gradientChange, hy);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            hessian_[i * n + j] += stepWeight * step[i] * step[j] - rho * (hy[i] * step[j] + step[i] * hy[j]);
        }
    }
}
