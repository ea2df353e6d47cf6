/*
 * Turns one generation request into files in the request's folder. Where the implementation text
 * is involved the counts are checked first; then the text is built in memory and passed, with its
 * joined path, to the output functions. The WriteResult they return goes back to the caller
 * unchanged, while refused counts give a default one.
 */
#include "ClassWriters.h"

#include "GeneratorNames.h"
#include "HeaderWriter.h"
#include "ImplementationWriter.h"
#include "UserInteraction.h"

namespace {

// Counts that cannot be written are refused before anything is created, as
// a failed open would be: true when the message was shown.
bool RefusedCounts(const GenerationRequest& request, IUserInteraction& user)
{
    const std::string problem = CountsProblem(request.counts);
    if (problem.empty())
        return false;
    user.ShowMessage(problem, MessageIcon::None);
    return true;
}

std::string PathInFolder(const GenerationRequest& request, const std::string& fileName)
{
    return JoinOutputPath(request.ProjectDirectory, fileName, kPathSeparator);
}

std::string HeaderTextOf(const GenerationRequest& request, const WriterContext& context)
{
    // The suffix comes from context.guid; when that is empty a new one is made, so two headers of
    // the same request then differ in their guard.
    return HeaderText(request, context.table, GuidSuffixFor(context.guid));
}

std::string ImplementationTextOf(const GenerationRequest& request, const WriterContext& context)
{
    return ImplementationText(request, context.table, context.listedProcedure);
}

} // namespace

WriteResult WriteImplementationFile(const GenerationRequest& request, WriterContext& context)
{
    if (RefusedCounts(request, context.user))
        return WriteResult();
    return WriteGeneratedFile(PathInFolder(request, request.FileName),
                              ImplementationTextOf(request, context), context.user);
}

WriteResult WriteHeaderFile(const GenerationRequest& request, WriterContext& context)
{
    return WriteGeneratedFile(PathInFolder(request, HeaderFileName(request.FileName)),
                              HeaderTextOf(request, context), context.user);
}

WriteResult WriteClassFiles(const GenerationRequest& request, WriterContext& context)
{
    if (RefusedCounts(request, context.user))
        return WriteResult();
    // Both texts are complete before the output function is called, so nothing is left to compute
    // between the first file and the second.
    const std::string implementation = ImplementationTextOf(request, context);
    const std::string header = HeaderTextOf(request, context);
    return WriteGeneratedFiles({{PathInFolder(request, request.FileName), implementation},
                                {PathInFolder(request, HeaderFileName(request.FileName)), header}},
                               context.user);
}
