/*
 * Fills the getIt container at start-up with builders for the app's services.
 * configureDependencies installs the plug-ins, fetches the settings store, then registers stores,
 * network, data sources, repositories and use cases. Builders fetch what they need from getIt by
 * type, so asking for a use case pulls in its repository and that one's data source. Plug-ins stay
 * owned by the host: the container's pointers to them delete nothing, so the plug-ins must outlive
 * their users.
 */
#include "di/injection.h"

#include "core/container/app_plugins.h"
#include "core/container/get_it.h"
#include "core/network/api_service.h"
#include "core/network/http_client.h"
#include "core/navigation/app_locale.h"
#include "core/navigation/controller_registry.h"
#include "core/network/network_module.h"
#include "core/permissions/permission_service.h"
#include "core/session/session_renewal_service.h"
#include "core/session/session_store.h"
#include "data/data_source/auth/auth_remote_data_source_impl.h"
#include "data/data_source/deals/deals_remote_data_source_impl.h"
#include "data/data_source/system/system_remote_data_source_impl.h"
#include "data/repository/auth_repository_impl.h"
#include "data/repository/deals_repository_impl.h"
#include "data/repository/system_repository_impl.h"
#include "di/app_module.h"
#include "di/feature_layers.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "domain/usecase/deals/deals_usecases.h"
#include "kovra_app_controller.h"
#include "plugin_registry.h"
#include "secure_store_plugin.h"
#include "settings_store_plugin.h"

namespace {
// Hands the builder to the container under type T, so nothing is built at the registration line.
// The name is read as Latin-1, which plain type names satisfy.
template<typename T>
void lazy(const char *name, std::function<std::shared_ptr<T>()> build)
{
    getIt.registerLazySingleton<T>(std::move(build), QString::fromLatin1(name));
}

// A use case built from its area's repository.
template<typename UseCase, typename Repository>
void useCase(const char *name)
{
    // The builder captures nothing and looks up the repository only when it runs. UseCase must be
    // constructible from one shared pointer to Repository, and Repository must be the type it was
    // registered under, not its Impl.
    lazy<UseCase>(name, [] { return std::make_shared<UseCase>(getIt.get<Repository>()); });
}

// A plug-in the host owns for the life of the process.
template<typename T>
std::shared_ptr<T> plugin(PluginRegistry &registry)
{
    // The empty deleter keeps the shared pointer from destroying an object it does not own: when
    // the last copy goes, the plug-in lives on.
    return std::shared_ptr<T>(registry.get<T>(), [](T *) {});
}

// The language of the app controller that start-up put into the controller registry.
class RegisteredAppLocale : public AppLocale
{
public:
    // Looks the controller up on each call instead of keeping a pointer, so this object can exist
    // before the controller does and follows a replacement. Until one is found the answer is an
    // empty string.
    QString locale() const override
    {
        const KovraAppController *controller = ControllerRegistry::instance().find<KovraAppController>();
        return controller ? controller->locale() : QString();
    }
    void changeLocale(const QString &languageCode) override
    {
        // With no controller registered, the request is dropped and not remembered for later.
        if (KovraAppController *controller = ControllerRegistry::instance().find<KovraAppController>())
            controller->changeLocale(languageCode);
    }
};

// Asking getIt for a KovraAppController gives a fresh one, so code that needs the running
// controller must go through ControllerRegistry, as RegisteredAppLocale does.
void registerAppController()
{
    // A new controller per lookup; start-up puts one into the controller registry.
    getIt.registerFactory<KovraAppController>(
        [] { return std::make_shared<KovraAppController>(getIt.get<SettingsStorePlugin>()); },
        QStringLiteral("KovraAppController"));
    lazy<AppLocale>("AppLocale", [] { return std::make_shared<RegisteredAppLocale>(); });
}
} // namespace

// Being a coroutine, this hands a missing store to the awaiting caller as an exception, which ends
// configureDependencies before its first registration.
QCoro::Task<std::shared_ptr<SettingsStorePlugin>> AppModule::prefs(PluginRegistry &registry)
{
    SettingsStorePlugin *store = registry.get<SettingsStorePlugin>();
    // Stopping here keeps a null store from being registered and passed on to SessionStore and the
    // app controller.
    if (!store)
        throw std::runtime_error("no key-value settings store");
    co_return std::shared_ptr<SettingsStorePlugin>(store, [](SettingsStorePlugin *) {});
}

// Must finish before other code asks getIt for these types. registry is held by reference across
// the await, so the caller has to keep it alive until the task completes. Each entry stands after
// those its builder asks for; keeping to that lets the list read from the bottom layer up.
QCoro::Task<void> configureDependencies(PluginRegistry &registry)
{
    AppPlugins::install(&registry);
    // 1: the settings store, open before anything else.
    std::shared_ptr<SettingsStorePlugin> prefs = co_await AppModule::prefs(registry);
    // The one entry registered as a finished object: it had to be awaited, and a builder, being an
    // ordinary function, cannot do that.
    getIt.registerSingleton<SettingsStorePlugin>(prefs, QStringLiteral("SettingsStorePlugin"));
    // The capture runs plugin right here, while registry is in reach, and the builder later only
    // returns the stored pointer. The other builders capture nothing, so none depends on a local
    // of this function.
    lazy<SecureStorePlugin>("SecureStorePlugin", [secure = plugin<SecureStorePlugin>(registry)] { return secure; });
    // Sharing one instance matters: AuthRepository writes the profile and the calendar setting
    // into it, and other users see them only through the same object.
    lazy<PermissionService>("PermissionService", [] { return std::make_shared<PermissionService>(); });
    registerAppController();
    // Registered under the interface but built as the Impl, so swapping the implementation touches
    // this line alone. The UserProfit and Reminder sources take no ApiService, which lets them
    // stand ahead of the network entries.
    lazy<UserProfitRemoteDataSource>("UserProfitRemoteDataSource", [] { return std::make_shared<UserProfitRemoteDataSourceImpl>(); });
    lazy<ReminderRemoteDataSource>("ReminderRemoteDataSource", [] { return std::make_shared<ReminderRemoteDataSourceImpl>(); });
    lazy<UserProfitRepository>("UserProfitRepository", [] { return std::make_shared<UserProfitRepositoryImpl>(getIt.get<UserProfitRemoteDataSource>()); });
    lazy<ReminderRepository>("ReminderRepository", [] { return std::make_shared<ReminderRepositoryImpl>(getIt.get<ReminderRemoteDataSource>()); });
    // HttpClient, the renewal service, AuthRepository and several data sources fetch this entry,
    // so they work on the same session.
    lazy<SessionStore>("SessionStore", [] { return std::make_shared<SessionStore>(getIt.get<SettingsStorePlugin>(), getIt.get<SecureStorePlugin>()); });
    // The string is separate from the type argument, so renaming a use case means changing both.
    useCase<FetchUserProfitEnqueueUseCase, UserProfitRepository>("FetchUserProfitEnqueueUseCase");
    useCase<FetchUserProfitDateUseCase, UserProfitRepository>("FetchUserProfitDateUseCase");
    useCase<FetchUserProfitDealerUseCase, UserProfitRepository>("FetchUserProfitDealerUseCase");
    useCase<FetchUserProfitStatusUseCase, UserProfitRepository>("FetchUserProfitStatusUseCase");
    // Needs only the session store. HttpClient's builder asks for this service, so making it
    // depend on HttpClient or ApiService would send the builders round in a circle.
    lazy<SessionRenewalService>("SessionRenewalService", [] { return std::make_shared<SessionRenewalService>(getIt.get<SessionStore>()); });
    // Separate statements fix the order, session first and renewal second, where lookups written
    // as call arguments could run in either order.
    lazy<HttpClient>("HttpClient", [] { auto session = getIt.get<SessionStore>(); auto renewal = getIt.get<SessionRenewalService>(); return NetworkModule::provideHttpClient(session, renewal); });
    lazy<ApiService>("ApiService", [] { return std::make_shared<ApiService>(getIt.get<HttpClient>()); });
    lazy<DailyStatementRemoteDataSource>("DailyStatementRemoteDataSource", [] { return std::make_shared<DailyStatementRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    // Takes the HttpClient beside the ApiService; both lead to the same client, since ApiService
    // is built on that entry.
    lazy<SystemRemoteDataSource>("SystemRemoteDataSource", [] { auto api = getIt.get<ApiService>(); auto client = getIt.get<HttpClient>(); return std::make_shared<SystemRemoteDataSourceImpl>(api, client); });
    lazy<WeeklyStatementRemoteDataSource>("WeeklyStatementRemoteDataSource", [] { return std::make_shared<WeeklyStatementRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    lazy<AveragePriceFiatRemoteDataSource>("AveragePriceFiatRemoteDataSource", [] { return std::make_shared<AveragePriceFiatRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    lazy<HalfHourStatementRemoteDataSource>("HalfHourStatementRemoteDataSource", [] { return std::make_shared<HalfHourStatementRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    lazy<PaymentsRemoteDataSource>("PaymentsRemoteDataSource", [] { return std::make_shared<PaymentsRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    // A repository builder names only its data source; the network comes in through that source.
    lazy<AveragePriceFiatRepository>("AveragePriceFiatRepository", [] { return std::make_shared<AveragePriceFiatRepositoryImpl>(getIt.get<AveragePriceFiatRemoteDataSource>()); });
    useCase<FetchReminderByIdUseCase, ReminderRepository>("FetchReminderByIdUseCase");
    useCase<FetchRemindersUseCase, ReminderRepository>("FetchRemindersUseCase");
    useCase<UpdateReminderStatusUseCase, ReminderRepository>("UpdateReminderStatusUseCase");
    lazy<PaymentsRepository>("PaymentsRepository", [] { return std::make_shared<PaymentsRepositoryImpl>(getIt.get<PaymentsRemoteDataSource>()); });
    lazy<HalfHourStatementRepository>("HalfHourStatementRepository", [] { return std::make_shared<HalfHourStatementRepositoryImpl>(getIt.get<HalfHourStatementRemoteDataSource>()); });
    lazy<WeeklyStatementRepository>("WeeklyStatementRepository", [] { return std::make_shared<WeeklyStatementRepositoryImpl>(getIt.get<WeeklyStatementRemoteDataSource>()); });
    lazy<BanksRemoteDataSource>("BanksRemoteDataSource", [] { return std::make_shared<BanksRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    // Besides the API this source gets the SessionStore, as do the CustomerBalance, Deals,
    // DebtorsAndCreditors, NetWorth, TomanBalance and GetStatement sources.
    lazy<TransfersRemoteDataSource>("TransfersRemoteDataSource", [] { auto api = getIt.get<ApiService>(); auto session = getIt.get<SessionStore>(); return std::make_shared<TransfersRemoteDataSourceImpl>(api, session); });
    lazy<CustomerProfitRemoteDataSource>("CustomerProfitRemoteDataSource", [] { return std::make_shared<CustomerProfitRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    lazy<CustomerBalanceRemoteDataSource>("CustomerBalanceRemoteDataSource", [] { auto api = getIt.get<ApiService>(); auto session = getIt.get<SessionStore>(); return std::make_shared<CustomerBalanceRemoteDataSourceImpl>(api, session); });
    lazy<TransfersRepository>("TransfersRepository", [] { return std::make_shared<TransfersRepositoryImpl>(getIt.get<TransfersRemoteDataSource>()); });
    lazy<DealsRemoteDataSource>("DealsRemoteDataSource", [] { auto api = getIt.get<ApiService>(); auto session = getIt.get<SessionStore>(); return std::make_shared<DealsRemoteDataSourceImpl>(api, session); });
    lazy<MonthStatementRemoteDataSource>("MonthStatementRemoteDataSource", [] { return std::make_shared<MonthStatementRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    // Gets the API alone; the session is handled one layer up, in AuthRepositoryImpl.
    lazy<AuthRemoteDataSource>("AuthRemoteDataSource", [] { return std::make_shared<AuthRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    // The Weekly, Daily, HalfHour and Month areas share one shape: a source, a repository and
    // three use cases for list, rate and networth.
    useCase<FetchWeeklyStatementListUseCase, WeeklyStatementRepository>("FetchWeeklyStatementListUseCase");
    useCase<FetchWeeklyStatementRateUseCase, WeeklyStatementRepository>("FetchWeeklyStatementRateUseCase");
    useCase<FetchWeeklyStatementNetworthUseCase, WeeklyStatementRepository>("FetchWeeklyStatementNetworthUseCase");
    lazy<AuditReportRemoteDataSource>("AuditReportRemoteDataSource", [] { return std::make_shared<AuditReportRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    // The spelling DateSource runs through the interface, the Impl, the string and the lookup in
    // the repository's builder, so a rename has to cover them all at once.
    lazy<DebtorsAndCreditorsRemoteDateSource>("DebtorsAndCreditorsRemoteDateSource", [] { auto api = getIt.get<ApiService>(); auto session = getIt.get<SessionStore>(); return std::make_shared<DebtorsAndCreditorsRemoteDateSourceImpl>(api, session); });
    lazy<NetWorthRemoteDataSource>("NetWorthRemoteDataSource", [] { auto api = getIt.get<ApiService>(); auto session = getIt.get<SessionStore>(); return std::make_shared<NetWorthRemoteDataSourceImpl>(api, session); });
    lazy<DailyStatementRepository>("DailyStatementRepository", [] { return std::make_shared<DailyStatementRepositoryImpl>(getIt.get<DailyStatementRemoteDataSource>()); });
    // The one repository here without a useCase line, so it is reached under its own type.
    lazy<SystemRepository>("SystemRepository", [] { return std::make_shared<SystemRepositoryImpl>(getIt.get<SystemRemoteDataSource>()); });
    lazy<TomanBalanceRemoteDataSource>("TomanBalanceRemoteDataSource", [] { auto api = getIt.get<ApiService>(); auto session = getIt.get<SessionStore>(); return std::make_shared<TomanBalanceRemoteDataSourceImpl>(api, session); });
    lazy<CustomerBalanceRepository>("CustomerBalanceRepository", [] { return std::make_shared<CustomerBalanceRepositoryImpl>(getIt.get<CustomerBalanceRemoteDataSource>()); });
    lazy<DravRateRemoteDataSource>("DravRateRemoteDataSource", [] { return std::make_shared<DravRateRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    lazy<CustomersRemoteDataSource>("CustomersRemoteDataSource", [] { return std::make_shared<CustomersRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    useCase<FetchTransfersUseCase, TransfersRepository>("FetchTransfersUseCase");
    useCase<FetchUserTransfersUseCase, TransfersRepository>("FetchUserTransfersUseCase");
    useCase<UpdateTransferStatusUseCase, TransfersRepository>("UpdateTransferStatusUseCase");
    lazy<GetStatementRemoteDataSource>("GetStatementRemoteDataSource", [] { auto api = getIt.get<ApiService>(); auto session = getIt.get<SessionStore>(); return std::make_shared<GetStatementRemoteDataSourceImpl>(api, session); });
    lazy<GlobalRateRemoteDataSource>("GlobalRateRemoteDataSource", [] { return std::make_shared<GlobalRateRemoteDataSourceImpl>(getIt.get<ApiService>()); });
    lazy<TomanBalanceRepository>("TomanBalanceRepository", [] { return std::make_shared<TomanBalanceRepositoryImpl>(getIt.get<TomanBalanceRemoteDataSource>()); });
    lazy<NetWorthRepository>("NetWorthRepository", [] { return std::make_shared<NetWorthRepositoryImpl>(getIt.get<NetWorthRemoteDataSource>()); });
    useCase<FetchPaymentsUseCase, PaymentsRepository>("FetchPaymentsUseCase");
    useCase<UpdatePaymentStatusUseCase, PaymentsRepository>("UpdatePaymentStatusUseCase");
    lazy<BanksRepository>("BanksRepository", [] { return std::make_shared<BanksRepositoryImpl>(getIt.get<BanksRemoteDataSource>()); });
    lazy<GetStatementRepository>("GetStatementRepository", [] { return std::make_shared<GetStatementRepositoryImpl>(getIt.get<GetStatementRemoteDataSource>()); });
    lazy<CustomerProfitRepository>("CustomerProfitRepository", [] { return std::make_shared<CustomerProfitRepositoryImpl>(getIt.get<CustomerProfitRemoteDataSource>()); });
    // These two differ only by InSum, so they are easily crossed; the compiler checks the type
    // argument but not the string.
    useCase<FetchCustomerBalanceInSumUseCase, CustomerBalanceRepository>("FetchCustomerBalanceInSumUseCase");
    useCase<FetchCustomerBalanceUseCase, CustomerBalanceRepository>("FetchCustomerBalanceUseCase");
    useCase<FetchAveragePriceFiatDateUseCase, AveragePriceFiatRepository>("FetchAveragePriceFiatDateUseCase");
    useCase<FetchAveragePriceFiatByRangeDateUseCase, AveragePriceFiatRepository>("FetchAveragePriceFiatByRangeDateUseCase");
    useCase<FetchAveragePriceFiatByDateUseCase, AveragePriceFiatRepository>("FetchAveragePriceFiatByDateUseCase");
    useCase<FetchDailyStatementNetworthUseCase, DailyStatementRepository>("FetchDailyStatementNetworthUseCase");
    useCase<FetchDailyStatementListUseCase, DailyStatementRepository>("FetchDailyStatementListUseCase");
    useCase<FetchDailyStatementRateUseCase, DailyStatementRepository>("FetchDailyStatementRateUseCase");
    // DealsRepositoryImpl holds nothing but the source passed here, so one shared instance can
    // serve all five deals use cases.
    lazy<DealsRepository>("DealsRepository", [] { return std::make_shared<DealsRepositoryImpl>(getIt.get<DealsRemoteDataSource>()); });
    lazy<AuditReportRepository>("AuditReportRepository", [] { return std::make_shared<AuditReportRepositoryImpl>(getIt.get<AuditReportRemoteDataSource>()); });
    useCase<FetchAuditReportDateUseCase, AuditReportRepository>("FetchAuditReportDateUseCase");
    // Session and permissions must be the container's shared entries: with a private SessionStore,
    // a login saved here would not reach the store that HttpClient was given.
    lazy<AuthRepository>("AuthRepository", [] { auto remote = getIt.get<AuthRemoteDataSource>(); auto session = getIt.get<SessionStore>(); auto permissions = getIt.get<PermissionService>(); return std::make_shared<AuthRepositoryImpl>(remote, session, permissions); });
    lazy<MonthStatementRepository>("MonthStatementRepository", [] { return std::make_shared<MonthStatementRepositoryImpl>(getIt.get<MonthStatementRemoteDataSource>()); });
    // AuthRepositoryImpl::logout compares the store's generation to notice a login made meanwhile,
    // which works only because the auth use cases share one session store.
    useCase<LoginUseCase, AuthRepository>("LoginUseCase");
    useCase<RefreshSessionUseCase, AuthRepository>("RefreshSessionUseCase");
    useCase<GetProfileUseCase, AuthRepository>("GetProfileUseCase");
    useCase<LogoutUseCase, AuthRepository>("LogoutUseCase");
    useCase<UpdateUserSettingsUseCase, AuthRepository>("UpdateUserSettingsUseCase");
    useCase<ChangePasswordUseCase, AuthRepository>("ChangePasswordUseCase");
    useCase<FetchHalfHourStatementRateUseCase, HalfHourStatementRepository>("FetchHalfHourStatementRateUseCase");
    useCase<FetchHalfHourStatementListUseCase, HalfHourStatementRepository>("FetchHalfHourStatementListUseCase");
    useCase<FetchHalfHourStatementNetworthUseCase, HalfHourStatementRepository>("FetchHalfHourStatementNetworthUseCase");
    useCase<FetchMonthStatementNetworthUseCase, MonthStatementRepository>("FetchMonthStatementNetworthUseCase");
    useCase<FetchMonthStatementRateUseCase, MonthStatementRepository>("FetchMonthStatementRateUseCase");
    useCase<FetchMonthStatementListUseCase, MonthStatementRepository>("FetchMonthStatementListUseCase");
    lazy<DebtorsAndCreditorsRepository>("DebtorsAndCreditorsRepository", [] { return std::make_shared<DebtorsAndCreditorsRepositoryImpl>(getIt.get<DebtorsAndCreditorsRemoteDateSource>()); });
    useCase<FetchTomanBalanceUseCase, TomanBalanceRepository>("FetchTomanBalanceUseCase");
    lazy<GlobalRateRepository>("GlobalRateRepository", [] { return std::make_shared<GlobalRateRepositoryImpl>(getIt.get<GlobalRateRemoteDataSource>()); });
    useCase<FetchBankBalanceSummaryUseCase, BanksRepository>("FetchBankBalanceSummaryUseCase");
    useCase<FetchBankListUseCase, BanksRepository>("FetchBankListUseCase");
    useCase<FetchBankCurrencyListUseCase, BanksRepository>("FetchBankCurrencyListUseCase");
    lazy<CustomersRepository>("CustomersRepository", [] { return std::make_shared<CustomersRepositoryImpl>(getIt.get<CustomersRemoteDataSource>()); });
    useCase<FetchStatementCurrenciesUseCase, GetStatementRepository>("FetchStatementCurrenciesUseCase");
    useCase<FetchAccountStatementUseCase, GetStatementRepository>("FetchAccountStatementUseCase");
    useCase<FetchDebtorsAndCreditorsCurrenciesUseCase, DebtorsAndCreditorsRepository>("FetchDebtorsAndCreditorsCurrenciesUseCase");
    useCase<FetchDebtorsAndCreditorsAccountsUseCase, DebtorsAndCreditorsRepository>("FetchDebtorsAndCreditorsAccountsUseCase");
    lazy<DravRateRepository>("DravRateRepository", [] { return std::make_shared<DravRateRepositoryImpl>(getIt.get<DravRateRemoteDataSource>()); });
    // Looking this up asks for DealsRepository, which asks for DealsRemoteDataSource, which asks
    // for ApiService and SessionStore. A later FetchDealByIdUseCase finds the repository ready and
    // adds only itself.
    useCase<FetchDealsUseCase, DealsRepository>("FetchDealsUseCase");
    useCase<FetchValidateDealUseCase, DealsRepository>("FetchValidateDealUseCase");
    useCase<FetchDealByIdUseCase, DealsRepository>("FetchDealByIdUseCase");
    useCase<UpdateDealStatusUseCase, DealsRepository>("UpdateDealStatusUseCase");
    useCase<FetchUserDealsUseCase, DealsRepository>("FetchUserDealsUseCase");
    useCase<FetchCustomerProfitListUseCase, CustomerProfitRepository>("FetchCustomerProfitListUseCase");
    useCase<FetchCustomerProfitDateUseCase, CustomerProfitRepository>("FetchCustomerProfitDateUseCase");
    useCase<FetchNetWorthUseCase, NetWorthRepository>("FetchNetWorthUseCase");
    useCase<FetchGlobalRateUseCase, GlobalRateRepository>("FetchGlobalRateUseCase");
    useCase<FetchDravRateUseCase, DravRateRepository>("FetchDravRateUseCase");
    // The lines above only store builders, so a dependency left unregistered shows when something
    // asks for it, not while this function runs.
    useCase<FetchCustomersListUseCase, CustomersRepository>("FetchCustomersListUseCase");}
