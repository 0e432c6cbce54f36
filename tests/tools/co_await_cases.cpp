// Cases for the co_await temporaries check (read as text, never built).
// A line marked "fault: <what>" must be reported with <what>; no other line may be.

QCoro::Task<void> sound(Repository *repository, QPointer<Page> self)
{
    const QString path = QStringLiteral("/currencies");
    const ApiResult<QVariant> result = co_await repository->get(path);
    co_await repository->getRows(path, query);
    co_await search();
    co_await controller->share(std::move(capture));
    co_await _patch(ApiEndpoints::chequeBookMarkNotFinished(*id));
    const bool yes = co_await RemittScope::confirmAction(t.confirm(), message);
    co_await send(*m_api, HttpMethodE::post, "/auth/login", body);
    const QVariant first = co_await rows[0];
    co_await m_queue[index](value);
    // co_await foo(QStringLiteral("x")) in a comment is no code.
    const char *text = "co_await run([] {})";
    co_return co_await next(items.at(1));
    if (co_await ask(header))
        co_await deleteRow(id);
}

QCoro::Task<void> faults(Repository *repository)
{
    co_await foo(QStringLiteral("x")); // fault: QStringLiteral
    co_await repository->get(QString("/rows")); // fault: QString
    co_await repository->get(QStringLiteral("/ac-tables/") + QString::number(id)); // fault: QStringLiteral
    co_await ccPatchAndReport(std::move(path), QVariantMap()); // fault: QVariantMap
    co_await CcActionSheet::choose(header, QString(), entries); // fault: QString
    co_await post(path, QJsonObject{{"a", 1}}); // fault: braced temporary
    co_await postAction(std::move(path), {}, std::move(message)); // fault: braced temporary
    co_await openAndSearch(*route, {}); // fault: braced temporary
    co_await run([p = QPointer(this)] { p->go(); }); // fault: lambda
    co_await showDateDialog(context, initial, [&picked](const QDate &d) { picked = d; }); // fault: lambda
    co_await watch(QPointer<Page>(this)); // fault: QPointer
    co_await later(std::function<void()>(done)); // fault: std::function
    co_await write(kUser, QString::fromUtf8(json)); // fault: QString
    co_await get(u"/rows"_s); // fault: QString literal
    const auto chosen =
        co_await CcActionSheet::choose( // fault: lambda
            header, noSubtitle,
            [](int state) { return label(state); },
            context);
    co_await openRatesBatchDetailSheet(*id, receivedSide(), [self] { // fault: lambda
        if (self)
            fireAndForget(self->search());
    });
}
